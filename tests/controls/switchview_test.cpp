// The switch view: which page shows for which index, and the cross-fade between pages on the
// driven run-loop clock.

#include "TVXSwitchView.h"

#include <vstgui/standin.h>
#include <vstgui/vstgui.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "window_fixture.h"

using namespace VSTGUI;

namespace
{

// The animator's timer fires every 16 ms; the first firing starts a fade at position 0.
constexpr double kAnimatorTick = 16.0;

const CColor kPageColours[] = {kRedCColor, kBlueCColor, kGreenCColor};

// A switch view with `pages` coloured pages of 20 x 20, each made away from (0, 0).
CTVXSwitchView* makeSwitchView(int pages, const CRect& rect = CRect(10, 10, 30, 30))
{
    auto* switchView = new CTVXSwitchView(rect);
    for (int i = 0; i < pages; ++i)
    {
        auto* page = new CViewContainer(CRect(5 + i, 7, 25 + i, 27));
        page->setBackgroundColor(kPageColours[i % 3]);
        switchView->addSubViewContainer(page);
    }
    return switchView;
}

// The pages that show (visible flag set and alpha above 0), one bit per page.
unsigned visiblePages(const CTVXSwitchView& switchView)
{
    unsigned bits = 0;
    for (uint32_t i = 0; i < switchView.getNbViews(); ++i)
        if (switchView.getView(i)->isVisible())
            bits |= 1u << i;
    return bits;
}

float alphaOf(const CTVXSwitchView& switchView, uint32_t page)
{
    return switchView.getView(page)->getAlphaValue();
}

class SwitchViewTest : public WindowFixture
{
protected:
    // A switch view with three pages in an open frame of 40 x 40, page 0 shown.
    CTVXSwitchView* attachedSwitchView(int32_t animationTime)
    {
        openFrame(40, 40);
        auto* switchView = makeSwitchView(3);
        switchView->setAnimationTime(animationTime);
        frame->addView(switchView);
        switchView->setCurrentViewIndex(0);
        return switchView;
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        StandIn::advance(1000); // no timer of a closed frame may fire into freed views
    }
    CColor pixel(int x, int y)
    {
        view->update();
        uint32_t argb = view->pixel(x, y);
        return CColor(uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), 255);
    }
    size_t runningAnimations() { return frame->getAnimator()->getNumAnimations(); }
};

} // namespace

TEST(SwitchViewPages, APageKeepsItsSizeMovesToTheOriginAndStartsHidden)
{
    auto* switchView = makeSwitchView(2);
    ASSERT_EQ(switchView->getNbViews(), 2u);
    for (uint32_t i = 0; i < 2; ++i)
    {
        CView* page = switchView->getView(i);
        EXPECT_EQ(page->getViewSize(), CRect(0, 0, 20, 20));
        EXPECT_EQ(page->getMouseableArea(), CRect(0, 0, 20, 20));
        EXPECT_FALSE(page->isVisible());
    }
    EXPECT_EQ(switchView->getCurrentViewIndex(), -1);
    EXPECT_EQ(switchView->getControllerTag(), -1);
    EXPECT_EQ(switchView->getAnimationTime(), 120);
    switchView->addSubViewContainer(nullptr);
    EXPECT_EQ(switchView->getNbViews(), 2u);
    switchView->forget(); // releases its pages (the leak checker sees the rest)
}

// Without a frame every change is immediate. Each row selects an index after the previous rows.
TEST(SwitchViewPages, EachIndexShowsItsPageAndIndicesNamingNoPageChangeNothing)
{
    struct Step
    {
        int pages;
        std::vector<int32_t> indices; // applied in turn
        int32_t current;              // expected afterwards
        unsigned visible;             // bit per page
    };
    const Step steps[] = {
        {3, {0}, 0, 0b001},
        {3, {2}, 2, 0b100},
        {3, {0, 1}, 1, 0b010},
        {3, {1, 1}, 1, 0b010},         // the shown page again
        {3, {1, 3}, 1, 0b010},         // the page count
        {3, {1, 4}, 1, 0b010},         // beyond it
        {3, {1, -1}, 1, 0b010},        // negative: would pass an unsigned comparison
        {3, {1, INT32_MIN}, 1, 0b010}, //
        {3, {-1}, -1, 0b000},          // before any page is shown
        {3, {INT32_MAX}, -1, 0b000},   //
        {0, {0}, -1, 0b000},           // no pages
        {0, {-1}, -1, 0b000},          //
        {1, {0, 0}, 0, 0b001},         //
        {1, {1}, -1, 0b000},           //
    };
    for (const Step& step : steps)
    {
        auto* switchView = makeSwitchView(step.pages);
        std::string trace;
        for (int32_t index : step.indices)
        {
            trace += std::to_string(index) + " ";
            switchView->setCurrentViewIndex(index);
        }
        SCOPED_TRACE("pages " + std::to_string(step.pages) + ", indices " + trace);
        EXPECT_EQ(switchView->getCurrentViewIndex(), step.current);
        EXPECT_EQ(visiblePages(*switchView), step.visible);
        for (uint32_t i = 0; i < switchView->getNbViews(); ++i)
            EXPECT_EQ(alphaOf(*switchView, i), 1.f); // no fade without a frame
        switchView->forget();
    }
}

TEST(SwitchViewPages, HidingTheCurrentPageKeepsItsIndex)
{
    auto* switchView = makeSwitchView(2);
    switchView->hideCurrentView(); // nothing shown yet
    switchView->setCurrentViewIndex(1);
    switchView->hideCurrentView();
    EXPECT_EQ(visiblePages(*switchView), 0u);
    EXPECT_EQ(switchView->getCurrentViewIndex(), 1);
    switchView->setCurrentViewIndex(1); // the same index: still nothing to do
    EXPECT_EQ(visiblePages(*switchView), 0u);
    switchView->setCurrentViewIndex(0);
    EXPECT_EQ(visiblePages(*switchView), 0b01u);
    switchView->forget();
}

TEST_F(SwitchViewTest, TheFirstPageShowsAtOnceAndFollowingChangesFade)
{
    CTVXSwitchView* switchView = attachedSwitchView(120);
    EXPECT_EQ(runningAnimations(), 0u);
    EXPECT_EQ(visiblePages(*switchView), 0b001u);
    EXPECT_EQ(alphaOf(*switchView, 0), 1.f);
    EXPECT_EQ(pixel(20, 20), kRedCColor);
    EXPECT_EQ(pixel(5, 5), kBlackCColor); // outside the switch view

    switchView->setCurrentViewIndex(1);
    EXPECT_EQ(runningAnimations(), 1u);
    EXPECT_EQ(switchView->getCurrentViewIndex(), 1);
    EXPECT_EQ(alphaOf(*switchView, 1), 0.f); // set when the fade is made
    EXPECT_EQ(visiblePages(*switchView), 0b001u);
    switchView->setCurrentViewIndex(1); // already the current index: the fade runs on
    EXPECT_EQ(runningAnimations(), 1u);
}

// Alpha of the old and the new page at fixed points of driven time, for a fade of 128 ms
// (halfway is a whole number of animator ticks) and for the default of 120 ms.
TEST_F(SwitchViewTest, TheCrossFadeMovesBothAlphasLinearlyOverTheAnimationTime)
{
    struct Point
    {
        double afterStart; // ms after the fade's first tick
        float oldAlpha, newAlpha;
    };
    struct Fade
    {
        int32_t time;
        std::vector<Point> points;
    };
    const Fade fades[] = {
        {128, {{0, 1.f, 0.f}, {32, 0.75f, 0.25f}, {64, 0.5f, 0.5f}, {112, 0.125f, 0.875f}}},
        {120,
         {{0, 1.f, 0.f},
          {16, 1.f - 16.f / 120.f, 16.f / 120.f},
          {48, 0.6f, 0.4f},
          {112, 1.f - 112.f / 120.f, 112.f / 120.f}}},
    };
    for (const Fade& fade : fades)
    {
        SCOPED_TRACE("animation time " + std::to_string(fade.time));
        CTVXSwitchView* switchView = attachedSwitchView(fade.time);
        switchView->setCurrentViewIndex(1);
        StandIn::advance(kAnimatorTick);                   // the first tick starts the fade
        EXPECT_EQ(visiblePages(*switchView) & 0b010u, 0u); // shown, though still at alpha 0
        double elapsed = 0;
        for (const Point& point : fade.points)
        {
            StandIn::advance(point.afterStart - elapsed);
            elapsed = point.afterStart;
            SCOPED_TRACE("at " + std::to_string(elapsed) + " ms");
            EXPECT_FLOAT_EQ(alphaOf(*switchView, 0), point.oldAlpha);
            EXPECT_FLOAT_EQ(alphaOf(*switchView, 1), point.newAlpha);
            EXPECT_EQ(runningAnimations(), 1u);
        }
        StandIn::advance(128 - elapsed); // the first tick at or after the end finishes it
        EXPECT_EQ(runningAnimations(), 0u);
        EXPECT_EQ(alphaOf(*switchView, 0), 0.f); // a faded-out page keeps alpha 0
        EXPECT_EQ(alphaOf(*switchView, 1), 1.f);
        EXPECT_EQ(visiblePages(*switchView), 0b010u);
        EXPECT_EQ(pixel(20, 20), kBlueCColor);
        TearDown();
    }
}

TEST_F(SwitchViewTest, HalfwayThroughAFadeBothPagesAreDrawnAtHalfStrength)
{
    CTVXSwitchView* switchView = attachedSwitchView(128);
    switchView->setCurrentViewIndex(1);
    StandIn::advance(kAnimatorTick + 64);
    // Black background, red at 0.5 over it, then blue at 0.5 over that.
    CColor c = pixel(20, 20);
    EXPECT_NEAR(c.red, 64, 2);
    EXPECT_EQ(c.green, 0);
    EXPECT_NEAR(c.blue, 128, 2);
}

// The old page fades out from the alpha it has when the fade starts, not from 1.
TEST_F(SwitchViewTest, TheOldPageFadesFromTheAlphaItStartsWith)
{
    CTVXSwitchView* switchView = attachedSwitchView(128);
    switchView->getView(0)->setAlphaValue(0.6f);
    switchView->setCurrentViewIndex(1);
    StandIn::advance(kAnimatorTick); // the first tick starts the fade
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 0), 0.6f);
    StandIn::advance(32);
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 0), 0.45f);
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 1), 0.25f);
    StandIn::advance(32);
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 0), 0.3f);
    // Black background, red at 0.3 over it, then blue at 0.5 over that.
    CColor c = pixel(20, 20);
    EXPECT_NEAR(c.red, 38, 2);
    EXPECT_NEAR(c.blue, 128, 2);
    StandIn::advance(64);
    EXPECT_EQ(runningAnimations(), 0u);
    EXPECT_EQ(alphaOf(*switchView, 0), 0.f);
    EXPECT_EQ(visiblePages(*switchView), 0b010u);
}

// 0 and negative times (a negative one would be a fade of weeks) switch at once.
TEST_F(SwitchViewTest, AnAnimationTimeOfZeroOrBelowSwitchesAtOnce)
{
    for (int32_t time : {0, -1, -5, INT32_MIN})
    {
        SCOPED_TRACE("animation time " + std::to_string(time));
        CTVXSwitchView* switchView = attachedSwitchView(time);
        EXPECT_EQ(switchView->getAnimationTime(), 0);
        switchView->setCurrentViewIndex(2);
        EXPECT_EQ(runningAnimations(), 0u);
        EXPECT_EQ(visiblePages(*switchView), 0b100u);
        EXPECT_EQ(alphaOf(*switchView, 2), 1.f);
        EXPECT_EQ(pixel(20, 20), kGreenCColor);
        TearDown();
    }
}

TEST_F(SwitchViewTest, ASwitchDuringAFadeEndsItAndFadesOnFromItsNewPage)
{
    CTVXSwitchView* switchView = attachedSwitchView(120);
    switchView->setCurrentViewIndex(1);
    StandIn::advance(3 * kAnimatorTick); // 32 ms into the fade
    ASSERT_FLOAT_EQ(alphaOf(*switchView, 1), 32.f / 120.f);

    switchView->setCurrentViewIndex(2);
    // The first fade at its end: page 0 gone, page 1 full; the new fade not yet started.
    EXPECT_EQ(runningAnimations(), 1u);
    EXPECT_EQ(visiblePages(*switchView), 0b010u);
    EXPECT_EQ(alphaOf(*switchView, 0), 0.f);
    EXPECT_EQ(alphaOf(*switchView, 1), 1.f);
    EXPECT_EQ(alphaOf(*switchView, 2), 0.f);

    StandIn::advance(kAnimatorTick + 60);
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 1), 1.f - 48.f / 120.f);
    EXPECT_FLOAT_EQ(alphaOf(*switchView, 2), 48.f / 120.f);

    switchView->setCurrentViewIndex(1); // back to the page that is fading out
    EXPECT_EQ(visiblePages(*switchView), 0b100u);
    StandIn::advance(kAnimatorTick + 128);
    EXPECT_EQ(runningAnimations(), 0u);
    EXPECT_EQ(visiblePages(*switchView), 0b010u);
    EXPECT_EQ(alphaOf(*switchView, 1), 1.f);
    EXPECT_EQ(alphaOf(*switchView, 2), 0.f);
    EXPECT_EQ(pixel(20, 20), kBlueCColor);
}

// Two changes before the animator's first tick: the first fade never started, and its page must
// still end up shown when the second change ends it.
TEST_F(SwitchViewTest, AFadeEndedBeforeItsFirstTickStillShowsItsPage)
{
    CTVXSwitchView* switchView = attachedSwitchView(120);
    switchView->setCurrentViewIndex(1);
    switchView->remember();
    frame->removeView(switchView); // leaving the tree ends the fade
    EXPECT_EQ(runningAnimations(), 0u);
    EXPECT_EQ(visiblePages(*switchView), 0b010u);
    EXPECT_EQ(alphaOf(*switchView, 1), 1.f);
    frame->addView(switchView);
    EXPECT_EQ(pixel(20, 20), kBlueCColor);

    switchView->setCurrentViewIndex(2);
    switchView->setCurrentViewIndex(0);
    StandIn::advance(kAnimatorTick +
                     128); // ticks fall at 16 ms steps: 128 is the first at or past 120
    EXPECT_EQ(visiblePages(*switchView), 0b001u);
    EXPECT_EQ(alphaOf(*switchView, 0), 1.f);
    EXPECT_EQ(pixel(20, 20), kRedCColor);
}

// The fade points at pages the switch view owns; whatever goes first, nothing is left pointing
// at freed views (the sanitizer build checks).
TEST_F(SwitchViewTest, RemovingOrClosingDuringAFadeLeavesNoAnimationBehind)
{
    enum class Teardown
    {
        RemoveAndRelease,
        RemoveKeepAndDestroyLater,
        CloseFrame,
        RemoveParentContainer,
    };
    for (Teardown how : {Teardown::RemoveAndRelease, Teardown::RemoveKeepAndDestroyLater,
                         Teardown::CloseFrame, Teardown::RemoveParentContainer})
    {
        SCOPED_TRACE(static_cast<int>(how));
        openFrame(40, 40);
        auto* parent = new CViewContainer(CRect(0, 0, 40, 40));
        frame->addView(parent);
        auto* switchView = makeSwitchView(3);
        parent->addView(switchView);
        switchView->setCurrentViewIndex(0);
        switchView->setCurrentViewIndex(1);
        StandIn::advance(2 * kAnimatorTick);
        ASSERT_EQ(runningAnimations(), 1u);
        switch (how)
        {
        case Teardown::RemoveAndRelease:
            parent->removeView(switchView, true);
            EXPECT_EQ(runningAnimations(), 0u);
            break;
        case Teardown::RemoveKeepAndDestroyLater:
            parent->removeView(switchView, false);
            EXPECT_EQ(runningAnimations(), 0u);
            EXPECT_EQ(visiblePages(*switchView), 0b010u); // ended in its end state
            switchView->setCurrentViewIndex(2);           // detached: at once
            EXPECT_EQ(visiblePages(*switchView), 0b100u);
            StandIn::advance(200);
            switchView->forget();
            break;
        case Teardown::CloseFrame:
            frame->forget();
            frame = nullptr;
            break;
        case Teardown::RemoveParentContainer:
            frame->removeView(parent, true);
            EXPECT_EQ(runningAnimations(), 0u);
            break;
        }
        StandIn::advance(200);
        TearDown();
    }
}

// The slide styles move the new view in over the old one's rectangle; the old view stays put.
TEST(ViewVisibilityAnimationSlides, TheNewViewSlidesInFromItsSideOverTheOldOne)
{
    using Style = ViewVisibilityAnimation::AnimationStyle;
    struct Row
    {
        Style style;
        float pos;
        CCoord left, top; // of the new view, whose own rect starts at (3, 4)
    };
    // Old view: 40 x 30 at (10, 10); new view: 20 x 10.
    const Row rows[] = {
        {ViewVisibilityAnimation::kPushInFromLeft, 0.f, -10, 4},
        {ViewVisibilityAnimation::kPushInFromLeft, 0.5f, 0, 4},
        {ViewVisibilityAnimation::kPushInFromLeft, 1.f, 10, 4},
        {ViewVisibilityAnimation::kPushInFromRight, 0.f, 50, 4},
        {ViewVisibilityAnimation::kPushInFromRight, 0.5f, 40, 4},
        {ViewVisibilityAnimation::kPushInFromRight, 1.f, 30, 4},
        {ViewVisibilityAnimation::kPushInFromTop, 0.f, 3, 0},
        {ViewVisibilityAnimation::kPushInFromTop, 0.5f, 3, 5},
        {ViewVisibilityAnimation::kPushInFromTop, 1.f, 3, 10},
        {ViewVisibilityAnimation::kPushInFromBottom, 0.f, 3, 40},
        {ViewVisibilityAnimation::kPushInFromBottom, 0.5f, 3, 35},
        {ViewVisibilityAnimation::kPushInFromBottom, 1.f, 3, 30},
        {static_cast<Style>(7), 0.5f, 3, 4}, // no such style: nothing moves
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE("style " + std::to_string(row.style) + " at " + std::to_string(row.pos));
        auto* oldView = new CView(CRect(10, 10, 50, 40));
        auto* newView = new CView(CRect(3, 4, 23, 14));
        auto* animation = new ViewVisibilityAnimation(oldView, newView, row.style);
        EXPECT_EQ(newView->getAlphaValue(), 0.f);
        animation->animationStart(nullptr, "slide");
        EXPECT_EQ(newView->getAlphaValue(), 1.f); // slides do not fade
        animation->animationTick(nullptr, "slide", row.pos);
        const CRect expected(row.left, row.top, row.left + 20, row.top + 10);
        EXPECT_EQ(newView->getViewSize(), expected);
        EXPECT_EQ(newView->getMouseableArea(), expected);
        EXPECT_EQ(oldView->getViewSize(), CRect(10, 10, 50, 40));
        animation->animationFinished(nullptr, "slide", false);
        EXPECT_FALSE(oldView->isVisible());
        animation->forget();
        oldView->forget();
        newView->forget();
    }
}
