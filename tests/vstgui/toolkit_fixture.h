#pragma once

// Shared pieces of the toolkit tests beside the window fixture and the image folder: a view
// that fills its rect with one colour and counts its draws.

#include <vstgui/vstgui.h>

#include "image_folder.h"
#include "window_fixture.h"

namespace toolkit_test
{

using namespace VSTGUI;

// A view filling its rect with one colour, counting its draws.
class FillView : public CView
{
public:
    FillView(const CRect& r, const CColor& c)
        : CView(r),
          color(c)
    {
    }
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color);
        context->drawRect(getViewSize(), kDrawFilled);
        ++draws;
        setDirty(false);
    }
    CColor color;
    int draws = 0;
};

} // namespace toolkit_test
