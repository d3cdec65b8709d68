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
        setDirty(true);
    }
}

void CTextLabel::draw(CDrawContext* context)
{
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
    CTextLabel::setText(valueText());
}

void CTextEdit::setText(const UTF8String& txt)
{
    CTextLabel::setText(txt);
}

void CTextEdit::commitText(const UTF8String& typed)
{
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
        if (CFrame* frame = getFrame())
            frame->setFocusView(this);
        else
            takeFocus();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::takeFocus()
{
    focused = true;
}
void CTextEdit::looseFocus()
{
    focused = false;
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
