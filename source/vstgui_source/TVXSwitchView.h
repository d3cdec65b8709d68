#pragma once

// CTVXSwitchView: a container holding one sub-container per page and showing exactly one of
// them, chosen by the value of the control with its controller tag. Page changes cross-fade
// with ViewVisibilityAnimation on the frame's animator.

#include "vstgui/lib/animation/animations.h"
#include "vstgui/lib/cviewcontainer.h"

#include <cstdint>

class CTVXSwitchView : public VSTGUI::CViewContainer
{
public:
    explicit CTVXSwitchView(const VSTGUI::CRect& rect);
    // Removes and releases every page.
    ~CTVXSwitchView() override;

    // Length of a page change in milliseconds; 0 switches at once. A negative time counts as 0.
    void setAnimationTime(int32_t iMilliseconds);
    int32_t getAnimationTime() const { return m_iAnimationTime; }

    // Tag of the control whose value selects the page; -1 for none.
    void setControllerTag(int32_t iTag) { m_iControllerTag = iTag; }
    int32_t getControllerTag() const { return m_iControllerTag; }

    // Takes the container over as the next page: moved to (0, 0), size kept, hidden.
    void addSubViewContainer(VSTGUI::CViewContainer* pContainer);

    // Shows the page of that index, fading from the shown one when attached to a frame. An index
    // that names no page (negative, or not below the page count) changes nothing.
    void setCurrentViewIndex(int32_t iIndex);
    // Index of the shown page; -1 before the first page is shown.
    int32_t getCurrentViewIndex() const { return m_iCurrentIndex; }

    // Hides the shown page, if any; the current index stays.
    void hideCurrentView();

    // Name under which the page change runs on the frame's animator.
    static constexpr VSTGUI::IdStringPtr kAnimationName = "CTVXSwitchView::setCurrentViewIndex";

private:
    int32_t m_iAnimationTime = 120;
    int32_t m_iCurrentIndex = -1;
    int32_t m_iControllerTag = -1;
};

// Shows one view and hides another: a cross-fade, or the new view sliding in over the old one.
// Neither view is owned. The animator owns the animation and releases it when it ends.
class ViewVisibilityAnimation : public VSTGUI::Animation::IAnimationTarget,
                                public VSTGUI::CBaseObject
{
public:
    enum AnimationStyle : int32_t
    {
        kFadeInOut = 0,
        kPushInFromLeft = 1,
        kPushInFromRight = 2,
        kPushInFromTop = 3,
        kPushInFromBottom = 4
    };

    // Sets the new view's alpha to 0 at once.
    ViewVisibilityAnimation(VSTGUI::CView* pViewToHide, VSTGUI::CView* pViewToShow,
                            AnimationStyle style = kFadeInOut);
    ~ViewVisibilityAnimation() override;

    void animationStart(VSTGUI::CView* pView, VSTGUI::IdStringPtr name) override;
    void animationTick(VSTGUI::CView* pView, VSTGUI::IdStringPtr name, float fPos) override;
    // A cancelled animation first jumps to its end state.
    void animationFinished(VSTGUI::CView* pView, VSTGUI::IdStringPtr name,
                           bool bWasCanceled) override;

private:
    VSTGUI::CView* m_pViewToShow;
    VSTGUI::CView* m_pViewToHide;
    AnimationStyle m_style;
    float m_fTargetAlpha = 1.0f;
    float m_fStartAlpha = 1.0f; // old view's alpha when a cross-fade starts
    bool m_bStarted = false;
};
