/*
 * Implements a paged container and the animation that changes its page. Pages enter hidden at the
 * origin. setCurrentViewIndex either shows a page directly or registers a ViewVisibilityAnimation
 * with the frame's animator under kAnimationName, so a later call can cut the change short. The
 * animator calls animationStart, then animationTick, then animationFinished, which hides the old
 * view.
 */
#include "TVXSwitchView.h"

#include "vstgui/lib/cframe.h"

using namespace VSTGUI;

CTVXSwitchView::CTVXSwitchView(const CRect& rect)
    : CViewContainer(rect)
{
}

CTVXSwitchView::~CTVXSwitchView()
{
    removeAll(true);
}

void CTVXSwitchView::setAnimationTime(int32_t iMilliseconds)
{
    // The timing function takes an unsigned length: a negative time would fade for weeks.
    m_iAnimationTime = iMilliseconds < 0 ? 0 : iMilliseconds;
}

void CTVXSwitchView::addSubViewContainer(CViewContainer* pContainer)
{
    if (!pContainer)
        return;
    // Every page is moved to the origin so that all pages cover the same area; the mouseable area
    // follows, or clicks would still be tested at the old position.
    CRect rect = pContainer->getViewSize();
    rect.moveTo(0, 0);
    pContainer->setViewSize(rect, true);
    pContainer->setMouseableArea(rect);
    if (!addView(pContainer))
        return;
    pContainer->setVisible(false);
}

void CTVXSwitchView::setCurrentViewIndex(int32_t iIndex)
{
    // A negative index would pass the unsigned comparison with the page count.
    if (iIndex < 0 || static_cast<uint32_t>(iIndex) >= getNbViews())
        return;
    CView* pNewView = getView(static_cast<uint32_t>(iIndex));
    CView* pOldView =
        m_iCurrentIndex < 0 ? nullptr : getView(static_cast<uint32_t>(m_iCurrentIndex));
    // Choosing the page already shown returns early, so no fade restarts on itself.
    if (pOldView == pNewView)
        return;

    bool bAnimated = false;
    if (m_iAnimationTime != 0)
    {
        CFrame* pFrame = getFrame();
        // Cuts a running change short: it jumps to its end state first.
        if (pFrame)
            pFrame->getAnimator()->removeAnimation(this, kAnimationName);
        // A fade needs an attached container, a page to fade from and a frame; the first page ever
        // shown takes the direct path below.
        if (isAttached() && pOldView && pFrame)
        {
            pFrame->getAnimator()->addAnimation(
                this, kAnimationName,
                new ViewVisibilityAnimation(pOldView, pNewView,
                                            ViewVisibilityAnimation::kFadeInOut),
                new Animation::LinearTimingFunction(static_cast<uint32>(m_iAnimationTime)));
            bAnimated = true;
        }
    }
    if (!bAnimated)
    {
        if (pOldView)
            pOldView->setVisible(false);
        pNewView->setVisible(true);
    }
    m_iCurrentIndex = iIndex;
    invalid();
}

void CTVXSwitchView::hideCurrentView()
{
    if (m_iCurrentIndex < 0)
        return;
    if (CView* pView = getView(static_cast<uint32_t>(m_iCurrentIndex)))
        pView->setVisible(false);
}

ViewVisibilityAnimation::ViewVisibilityAnimation(CView* pViewToHide, CView* pViewToShow,
                                                 AnimationStyle style)
    : m_pViewToShow(pViewToShow),
      m_pViewToHide(pViewToHide),
      m_style(style)
{
    // The new view starts transparent, so when animationStart makes it visible it rises from
    // nothing instead of flashing at full alpha.
    if (m_pViewToShow)
        m_pViewToShow->setAlphaValue(0.0f);
}

ViewVisibilityAnimation::~ViewVisibilityAnimation() = default;

void ViewVisibilityAnimation::animationStart(CView*, IdStringPtr)
{
    m_bStarted = true;
    if (m_pViewToShow)
        m_pViewToShow->setVisible(true);
    // The push styles show the new view at full alpha at once and only move it.
    if (m_style == kFadeInOut)
    {
        if (m_pViewToHide)
            m_fStartAlpha = m_pViewToHide->getAlphaValue();
    }
    else if (m_pViewToShow)
    {
        m_pViewToShow->setAlphaValue(m_fTargetAlpha);
    }
}

void ViewVisibilityAnimation::animationTick(CView*, IdStringPtr, float fPos)
{
    if (m_style == kFadeInOut)
    {
        // Example: with a start alpha of 1 and fPos 0.25, the old view is at 0.75 and the new one
        // at 0.25.
        if (m_pViewToHide)
            m_pViewToHide->setAlphaValue(m_fStartAlpha - m_fStartAlpha * fPos);
        if (m_pViewToShow)
            m_pViewToShow->setAlphaValue(m_fTargetAlpha * fPos);
        return;
    }
    if (!m_pViewToShow || !m_pViewToHide)
        return;
    const CRect oldRect = m_pViewToHide->getViewSize();
    CRect rect = m_pViewToShow->getViewSize();
    const CCoord width = rect.getWidth();
    const CCoord height = rect.getHeight();
    switch (m_style)
    {
    case kPushInFromLeft:
        // Example: old view at left 0, new view 200 wide, fPos 0.25 gives left -150, reaching 0 at
        // fPos 1.
        rect.moveTo(oldRect.left - width * (1.0 - fPos), rect.top);
        break;
    case kPushInFromRight:
        rect.moveTo(oldRect.left + oldRect.getWidth() - width * fPos, rect.top);
        break;
    case kPushInFromTop:
        rect.moveTo(rect.left, oldRect.top - height * (1.0 - fPos));
        break;
    case kPushInFromBottom:
        rect.moveTo(rect.left, oldRect.top + oldRect.getHeight() - height * fPos);
        break;
    default:
        return;
    }
    m_pViewToShow->invalid();
    m_pViewToShow->setViewSize(rect, true);
    m_pViewToShow->setMouseableArea(rect);
    m_pViewToShow->invalid();
}

void ViewVisibilityAnimation::animationFinished(CView* pView, IdStringPtr name, bool bWasCanceled)
{
    // A cancelled animation is driven to its end state, so the new view ends visible and in place.
    if (bWasCanceled)
    {
        // Ended before its first tick: the new view was never shown.
        if (!m_bStarted)
            animationStart(pView, name);
        animationTick(pView, name, 1.0f);
    }
    if (m_pViewToShow)
        m_pViewToShow->invalid();
    if (m_pViewToHide)
        m_pViewToHide->setVisible(false);
}
