/*
 * Declares a parameter display that shows a text string, set through the virtual setText and drawn
 * by its own draw override.
 */
#pragma once

#include "cparamdisplay.h"

namespace VSTGUI
{

class CTextLabel : public CParamDisplay
{
public:
    CTextLabel(const CRect& size, UTF8StringPtr txt = nullptr, CBitmap* background = nullptr,
               int32 style = 0);
    // The defaulted copy duplicates the text along with the base state.
    CTextLabel(const CTextLabel& other) = default;

    virtual void setText(const UTF8String& txt);
    virtual const UTF8String& getText() const { return text; }

    void draw(CDrawContext* context) override;

protected:
    UTF8String text;
};

} // namespace VSTGUI
