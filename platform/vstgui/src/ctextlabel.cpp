/*
 * Implements a static text label and an editable text field built on it. While it has focus,
 * CTextEdit collects typed characters in pendingText without changing the shown text. Enter
 * commits that buffer through commitText, which notifies the listener inside a beginEdit/endEdit
 * pair, while Escape or losing focus discards it. A click gets focus through the frame, and
 * drawing shows either the text or a dimmed placeholder.
 */
#include "vstgui/lib/controls/ctextedit.h"
#include "vstgui/lib/controls/ctextlabel.h"

#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/standin.h"

#include <cstdio>

namespace VSTGUI
{

CTextLabel::CTextLabel(const CRect& size_, UTF8StringPtr txt, CBitmap* background, int32 style_)
    : CParamDisplay(size_, background, style_),
      text(txt)
{
}

void CTextLabel::setText(const UTF8String& txt)
{
    if (text != txt)
    {
        text = txt;
        // Only a real change marks the label for redraw.
        setDirty(true);
    }
}

void CTextLabel::draw(CDrawContext* context)
{
    // kNoDrawStyle suppresses all drawing but still clears the dirty state, so the view is not
    // asked to draw again.
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    drawPlatformText(context, text);
    setDirty(false);
}

CTextEdit::CTextEdit(const CRect& size_, IControlListener* listener_, int32 tag_, UTF8StringPtr txt,
                     CBitmap* background, int32 style_)
    : CTextLabel(size_, txt, background, style_)
{
    // The label base class takes no listener or tag, so they are set here.
    listener = listener_;
    tag = tag_;
    setWantsFocus(true);
}

void CTextEdit::setPlaceholderString(const UTF8String& str)
{
    if (placeholderString != str)
    {
        placeholderString = str;
        setDirty(true);
    }
}

void CTextEdit::setValue(float val)
{
    CTextLabel::setValue(val);
    // The shown text follows the value, formatted by valueText.
    CTextLabel::setText(valueText());
}

void CTextEdit::setText(const UTF8String& txt)
{
    CTextLabel::setText(txt);
}

void CTextEdit::commitText(const UTF8String& typed)
{
    // Unchanged text sends no notification.
    if (typed == getText())
        return;
    beginEdit();
    setText(typed);
    valueChanged();
    endEdit();
    invalid();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!focused)
    {
        // With a frame, focus goes through it so the frame records the focused view; without one,
        // the field focuses itself.
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

namespace
{

// Encodes a code point as 1 to 4 UTF-8 bytes; negative or too-large values append nothing.
// Example: 0xE9 becomes 0xC3 0xA9.
void appendUtf8(std::string& s, int32 c)
{
    const auto u = static_cast<uint32_t>(c);
    if (u < 0x80)
        s += static_cast<char>(u);
    else if (u < 0x800)
        s += {static_cast<char>(0xC0 | (u >> 6)), static_cast<char>(0x80 | (u & 0x3F))};
    else if (u < 0x10000)
        s += {static_cast<char>(0xE0 | (u >> 12)), static_cast<char>(0x80 | ((u >> 6) & 0x3F)),
              static_cast<char>(0x80 | (u & 0x3F))};
    else if (u < 0x110000)
        s += {static_cast<char>(0xF0 | (u >> 18)), static_cast<char>(0x80 | ((u >> 12) & 0x3F)),
              static_cast<char>(0x80 | ((u >> 6) & 0x3F)), static_cast<char>(0x80 | (u & 0x3F))};
}

} // namespace

int32 CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!focused)
        return -1;
    const int32 c = keyCode.character;
    // Enter commits the pending buffer, or the current text if nothing was typed, which commitText
    // then ignores as unchanged, and afterwards drops focus.
    if (c == '\r' || c == '\n')
    {
        const std::string committed = pendingActive ? pendingText : getText().getString();
        pendingActive = false;
        pendingText.clear();
        commitText(committed);
        if (CFrame* frame = getFrame())
            frame->setFocusView(nullptr);
        return 1;
    }
    if (c == 27)
    {
        pendingActive = false;
        pendingText.clear();
        return 1;
    }
    if (c == 8)
    {
        // The first backspace starts editing from the current text rather than from an empty
        // buffer.
        if (!pendingActive)
        {
            pendingActive = true;
            pendingText = getText().getString();
        }
        // Back over one whole UTF-8 character.
        while (!pendingText.empty() &&
               (static_cast<unsigned char>(pendingText.back()) & 0xC0) == 0x80)
            pendingText.pop_back();
        // Example: for 'n' followed by the bytes C3 A9, the loop drops A9, stops at the lead byte
        // C3, and this pop leaves 'n'.
        if (!pendingText.empty())
            pendingText.pop_back();
        return 1;
    }
    // Other control characters are returned as unhandled.
    if (c < 32 || c == 127)
        return -1;
    // The first printable key starts a fresh buffer, so typing replaces the whole text rather than
    // appending to it.
    if (!pendingActive)
    {
        pendingActive = true;
        pendingText.clear();
    }
    appendUtf8(pendingText, c);
    return 1;
}

void CTextEdit::takeFocus()
{
    focused = true;
    pendingActive = false;
    pendingText.clear();
}
void CTextEdit::looseFocus()
{
    focused = false;
    pendingActive = false;
    pendingText.clear();
}

void CTextEdit::draw(CDrawContext* context)
{
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    drawBack(context);
    if (getText().empty() && !placeholderString.empty())
    {
        context->saveGlobalState();
        // The placeholder is drawn at half the current alpha to set it apart from real text.
        context->setGlobalAlpha(context->getGlobalAlpha() * 0.5f);
        drawPlatformText(context, placeholderString);
        context->restoreGlobalState();
    }
    else
    {
        drawPlatformText(context, getText());
    }
    setDirty(false);
}

namespace StandIn
{
void commitText(CTextEdit* edit, const UTF8String& text)
{
    if (edit)
        edit->commitText(text);
}
} // namespace StandIn

} // namespace VSTGUI
