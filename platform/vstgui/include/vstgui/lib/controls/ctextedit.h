#pragma once

#include "ctextlabel.h"

namespace VSTGUI
{

// A label the user can type into. A click takes the focus; the typed text is committed when
// the field lets go of it (here: StandIn::commitText), or by keys while it has the focus: the
// first printable key replaces the text, Backspace (8) removes the last character, Return
// (13) commits and lets go of the focus, Escape (27) drops what was typed.
class CTextEdit : public CTextLabel
{
public:
    CTextEdit(const CRect& size, IControlListener* listener, int32 tag, UTF8StringPtr txt = nullptr,
              CBitmap* background = nullptr, int32 style = 0);

    virtual void setImmediateTextChange(bool state) { immediateTextChange = state; }
    bool getImmediateTextChange() const { return immediateTextChange; }
    virtual void setPlaceholderString(const UTF8String& str);
    const UTF8String& getPlaceholderString() const { return placeholderString; }

    // The value, then the text becomes the value printed with the precision.
    void setValue(float val) override;
    void setText(const UTF8String& txt) override;

    // Typed text, committed: when it differs, beginEdit, setText, valueChanged, endEdit.
    virtual void commitText(const UTF8String& typed);

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;
    bool hasFocus() const { return focused; }

    void draw(CDrawContext* context) override;

protected:
    UTF8String placeholderString;
    bool immediateTextChange = false;
    bool focused = false;
    std::string pendingText;    // keys typed since the field took the focus
    bool pendingActive = false; // pendingText replaces the text
};

} // namespace VSTGUI
