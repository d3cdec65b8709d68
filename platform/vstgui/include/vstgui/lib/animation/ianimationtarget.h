/*
 * The callbacks an animation drives for one view and animation name: a start, ticks that carry its
 * progress, then a finish that says whether it was cancelled.
 */
#pragma once

#include "../vstguibase.h"

namespace VSTGUI
{
namespace Animation
{

class IAnimationTarget
{
public:
    virtual ~IAnimationTarget() = default;
    virtual void animationStart(CView* view, IdStringPtr name) = 0;
    // pos runs from 0 to 1.
    virtual void animationTick(CView* view, IdStringPtr name, float pos) = 0;
    virtual void animationFinished(CView* view, IdStringPtr name, bool wasCanceled) = 0;
};

} // namespace Animation
} // namespace VSTGUI
