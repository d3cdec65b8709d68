// The view tree: ownership, hit testing and mouse dispatch, observers, hooks, dirty state.

#include "toolkit_fixture.h"

#include <vector>

namespace toolkit_test
{
namespace
{

// Records the mouse events it gets, answering with a chosen result.
class ProbeView : public CView
{
public:
    // Logs each mouse event with its point in the view's own coordinates. `log` is not owned and
    // outlives the view. Only mouse down returns the chosen `answer`; move and up always report
    // handled.
    ProbeView(const CRect& r, std::vector<std::string>* pLog, std::string viewName,
              CMouseEventResult result = kMouseEventHandled)
        : CView(r),
          log(pLog),
          name(std::move(viewName)),
          answer(result)
    {
    }
    ~ProbeView() override
    {
        // The deletion entry lets tests see when, and how many times, a view is destroyed.
        if (log)
            log->push_back(name + " deleted");
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        record("down", where);
        return answer;
    }
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        record("moved", where);
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState&) override
    {
        record("up", where);
        return kMouseEventHandled;
    }
    void record(const char* what, const CPoint& where)
    {
        // Coordinates are truncated to int, so an entry reads like "over down 25,25".
        log->push_back(name + " " + what + " " + std::to_string(int(where.x)) + "," +
                       std::to_string(int(where.y)));
    }
    std::vector<std::string>* log;
    std::string name;
    CMouseEventResult answer;
};

class ViewTreeTest : public WindowFixture
{
protected:
    std::vector<std::string> log;
};

TEST_F(ViewTreeTest, PressGoesToTheTopmostViewInItsParentsCoordinates)
{
    openFrame(100, 100);
    auto* box = new CViewContainer(CRect(10, 10, 90, 90));
    box->addView(new ProbeView(CRect(0, 0, 50, 50), &log, "under"));
    box->addView(new ProbeView(CRect(20, 20, 40, 40), &log, "over"));
    frame->addView(box);

    // The box starts at (10,10), so frame point (35,35) is (25,25) inside it. "over" was added
    // last, so it lies on top of "under" there and gets the press.
    EXPECT_EQ(down(35, 35), kMouseEventHandled);
    // The move and release go to the view that took the press, and are converted into box
    // coordinates as well.
    EXPECT_EQ(moved(36, 37), kMouseEventHandled);
    EXPECT_EQ(up(37, 38), kMouseEventHandled);
    // Box point (5,5) is outside "over" (20..40), so "under" gets this press.
    EXPECT_EQ(down(15, 15), kMouseEventHandled);
    EXPECT_EQ(up(15, 15), kMouseEventHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"over down 25,25", "over moved 26,27", "over up 27,28",
                                             "under down 5,5", "under up 5,5"}));
}

TEST_F(ViewTreeTest, HitTestingSkipsInvisibleAndMouseDisabledViews)
{
    openFrame(100, 100);
    auto* bottom = new ProbeView(CRect(0, 0, 50, 50), &log, "bottom");
    auto* hidden = new ProbeView(CRect(0, 0, 50, 50), &log, "hidden");
    auto* faded = new ProbeView(CRect(0, 0, 50, 50), &log, "faded");
    auto* disabled = new ProbeView(CRect(0, 0, 50, 50), &log, "disabled");
    for (CView* v : std::vector<CView*>{bottom, hidden, faded, disabled})
        frame->addView(v);
    // Each of the three views above "bottom" is excluded in a different way: hidden, fully
    // transparent by alpha, or mouse-disabled. The press still reaches "bottom" beneath them.
    hidden->setVisible(false);
    faded->setAlphaValue(0.f);
    disabled->setMouseEnabled(false);
    EXPECT_EQ(down(10, 10), kMouseEventHandled);
    EXPECT_EQ(log, std::vector<std::string>{"bottom down 10,10"});
    log.clear();
    EXPECT_EQ(down(60, 60), kMouseEventNotHandled); // nothing there
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewTreeTest, MouseableAreaDecidesTheHit)
{
    openFrame(100, 100);
    auto* probe = new ProbeView(CRect(0, 0, 50, 50), &log, "probe");
    frame->addView(probe);
    // The mouseable area narrows only the region that takes hits; the view's size stays 50 by 50.
    probe->setMouseableArea(CRect(0, 0, 10, 10));
    EXPECT_EQ(down(20, 20), kMouseEventNotHandled);
    EXPECT_EQ(down(5, 5), kMouseEventHandled);
    EXPECT_EQ(probe->getViewSize(), CRect(0, 0, 50, 50));
}

TEST_F(ViewTreeTest, UnhandledPressStopsAtAnOpaqueViewAndFallsThroughATransparentOne)
{
    openFrame(100, 100);
    frame->addView(new ProbeView(CRect(0, 0, 50, 50), &log, "below"));
    auto* top = new ProbeView(CRect(0, 0, 50, 50), &log, "top", kMouseEventNotHandled);
    frame->addView(top);
    // "top" declines the press and is not transparent, so "below" is never asked and the frame
    // reports the press as not handled.
    EXPECT_EQ(down(5, 5), kMouseEventNotHandled);
    EXPECT_EQ(log, std::vector<std::string>{"top down 5,5"});
    log.clear();
    top->setTransparency(true);
    // Once it is transparent, the declined press falls through to "below", which handles it.
    EXPECT_EQ(down(5, 5), kMouseEventHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"top down 5,5", "below down 5,5"}));
}

TEST_F(ViewTreeTest, MoveResultOtherThanHandledEndsTheChain)
{
    openFrame(100, 100);
    struct Once : ProbeView
    {
        using ProbeView::ProbeView;
        CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
        {
            record("moved", where);
            // This result tells the frame to stop the mouse chain. The next move, the release and
            // every later event in the drag are therefore not delivered, and each reports not
            // handled.
            return kMouseMoveEventHandledButDontNeedMoreEvents;
        }
    };
    frame->addView(new Once(CRect(0, 0, 50, 50), &log, "once"));
    down(5, 5);
    EXPECT_EQ(moved(6, 6), kMouseEventNotHandled);
    EXPECT_EQ(moved(7, 7), kMouseEventNotHandled);
    EXPECT_EQ(up(7, 7), kMouseEventNotHandled);
    EXPECT_EQ(log, (std::vector<std::string>{"once down 5,5", "once moved 6,6"}));
}

// Records enter and exit views, presses and moves in frame coordinates. `answer` and `moveAnswer`
// decide whether the observer takes the event; both default to letting it through to the views.
class Observer : public IMouseObserver
{
public:
    void onMouseEntered(CView* view, CFrame*) override { entered.push_back(view); }
    void onMouseExited(CView* view, CFrame*) override { exited.push_back(view); }
    CMouseEventResult onMouseDown(CFrame*, const CPoint& where, const CButtonState&) override
    {
        downs.push_back(where);
        return answer;
    }
    CMouseEventResult onMouseMoved(CFrame*, const CPoint& where, const CButtonState&) override
    {
        moves.push_back(where);
        return moveAnswer;
    }
    CMouseEventResult answer = kMouseEventNotHandled;
    CMouseEventResult moveAnswer = kMouseEventNotHandled;
    std::vector<CPoint> downs, moves;
    std::vector<CView*> entered, exited;
};

TEST_F(ViewTreeTest, MouseObserverThatHandlesAClickHidesItFromTheViews)
{
    openFrame(100, 100);
    auto* box = new CViewContainer(CRect(10, 10, 90, 90));
    box->addView(new ProbeView(CRect(0, 0, 50, 50), &log, "probe"));
    frame->addView(box);
    Observer observer;
    frame->registerMouseObserver(&observer);

    observer.answer = kMouseEventHandled;
    // The observer takes the press, so the probe logs nothing.
    EXPECT_EQ(down(20, 20), kMouseEventHandled);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(observer.downs.size(), 1u);
    EXPECT_EQ(observer.downs[0], CPoint(20, 20)); // frame coordinates

    observer.answer = kMouseEventNotHandled;
    // Declined by the observer, the press reaches the probe at (10,10), which is frame (20,20)
    // less the box's offset.
    EXPECT_EQ(down(20, 20), kMouseEventHandled);
    EXPECT_EQ(log, std::vector<std::string>{"probe down 10,10"});

    observer.moveAnswer = kMouseEventHandled;
    // An observer that handles the move keeps it from the view, so the log still holds only the
    // press.
    EXPECT_EQ(moved(21, 21), kMouseEventHandled);
    EXPECT_EQ(log.size(), 1u); // the move never reached the view
    frame->unregisterMouseObserver(&observer);
    EXPECT_EQ(moved(22, 22), kMouseEventHandled);
    // Once the observer is unregistered, the move arrives as (12,12), which is (22,22) in box
    // coordinates.
    EXPECT_EQ(log.back(), "probe moved 12,12");
}

TEST_F(ViewTreeTest, HoverMovesReportEnteringAndLeavingViews)
{
    openFrame(100, 100);
    auto* a = new ProbeView(CRect(0, 0, 10, 10), &log, "a");
    auto* b = new ProbeView(CRect(20, 0, 30, 10), &log, "b");
    frame->addView(a);
    frame->addView(b);
    Observer observer;
    frame->registerMouseObserver(&observer);
    // The 0 passes no buttons, so these are hover moves. They enter a at (5,5), stay in a at
    // (6,5), leave a and enter b at (25,5), and leave b at (50,50). All four moves reach the
    // observer.
    moved(5, 5, 0);
    moved(6, 5, 0);
    moved(25, 5, 0);
    moved(50, 50, 0);
    EXPECT_EQ(observer.entered, (std::vector<CView*>{a, b}));
    EXPECT_EQ(observer.exited, (std::vector<CView*>{a, b}));
    EXPECT_EQ(observer.moves.size(), 4u);
    frame->unregisterMouseObserver(&observer);
}

class Listener : public IControlListener
{
public:
    // Logs each listener callback. controlModifierClicked returns `answer`; the cases below show
    // that a non-zero answer keeps the press from the control.
    void valueChanged(CControl* c) override
    {
        log.push_back("changed " + std::to_string(c->getValue()));
    }
    int32 controlModifierClicked(CControl*, CButtonState b) override
    {
        log.push_back("modifier " + std::to_string(b()));
        return answer;
    }
    void controlBeginEdit(CControl*) override { log.push_back("begin"); }
    void controlEndEdit(CControl*) override { log.push_back("end"); }
    void controlTagWillChange(CControl* c) override
    {
        log.push_back("tag will " + std::to_string(c->getTag()));
    }
    void controlTagDidChange(CControl* c) override
    {
        log.push_back("tag did " + std::to_string(c->getTag()));
    }
    std::vector<std::string> log;
    int32 answer = 0;
};

// A control that records presses.
class PressControl : public CControl
{
public:
    using CControl::CControl;
    // Drawing only clears the dirty flag, because these tests never look at the control's pixels.
    void draw(CDrawContext*) override { setDirty(false); }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        ++presses;
        return kMouseEventHandled;
    }
    int presses = 0;
};

// The listener is asked only for a right button or a modifier, never for a plain left click. Its
// answer of 0 lets the control take the press, while 1 swallows it. The cumulative presses
// therefore run 1, 2, 2, 2, 3, 3.
TEST_F(ViewTreeTest, ModifierClicksGoToTheListenerFirst)
{
    openFrame(100, 100);
    Listener listener;
    auto* control = new PressControl(CRect(0, 0, 50, 50), &listener, 7);
    frame->addView(control);
    struct Case
    {
        int32 buttons;
        int32 answer;
        bool askedListener;
        int pressesAfter;
    } cases[] = {
        {kLButton, 1, false, 1},           // a plain click never asks
        {kLButton | kShift, 0, true, 2},   // asked, declined: the control gets it
        {kLButton | kControl, 1, true, 2}, // asked, swallowed
        {kRButton, 1, true, 2},
        {kLButton | kAlt, 0, true, 3},
        {kLButton | kApple, 1, true, 3},
    };
    for (const auto& c : cases)
    {
        // The button mask labels any failure with the case it came from.
        SCOPED_TRACE(c.buttons);
        listener.log.clear();
        listener.answer = c.answer;
        EXPECT_EQ(down(5, 5, c.buttons), kMouseEventHandled);
        EXPECT_EQ(!listener.log.empty(), c.askedListener);
        EXPECT_EQ(control->presses, c.pressesAfter);
        // Releasing the button between cases makes each case start from a fresh press.
        up(5, 5, c.buttons);
    }
}

TEST_F(ViewTreeTest, AddViewTakesTheReferenceAndTheFrameReleasesTheTree)
{
    openFrame(50, 50);
    auto* box = new CViewContainer(CRect(0, 0, 50, 50));
    auto* probe = new ProbeView(CRect(0, 0, 10, 10), &log, "probe");
    box->addView(probe);
    frame->addView(box);
    // addView takes over the reference that `new` created, so the count is exactly 1.
    EXPECT_EQ(probe->getNbReference(), 1);
    EXPECT_TRUE(probe->isAttached());
    EXPECT_EQ(probe->getFrame(), frame);
    EXPECT_EQ(probe->getParentView(), box);
    EXPECT_FALSE(frame->addView(probe)); // already has a parent

    // The extra reference survives removeView's release, which is why the count is 1 after removal
    // and the probe is not deleted.
    probe->remember();
    EXPECT_TRUE(box->removeView(probe, true));
    EXPECT_FALSE(probe->isAttached());
    EXPECT_EQ(probe->getFrame(), nullptr);
    EXPECT_EQ(probe->getNbReference(), 1);
    // Re-adding hands that reference back to the box. Releasing the frame then deletes the probe
    // exactly once, which the single log entry shows.
    box->addView(probe);
    frame->forget();
    frame = nullptr;
    EXPECT_EQ(log, std::vector<std::string>{"probe deleted"});
}

// A view is a child once: adding it again is refused, to a container that is attached (the view
// has it as its parent) and to one that is not (which searches its children).
TEST_F(ViewTreeTest, AViewIsAddedOnlyOnce)
{
    openFrame(20, 20);
    auto* loose = new CViewContainer(CRect(0, 0, 20, 20));
    auto* inLoose = new ProbeView(CRect(0, 0, 5, 5), &log, "in loose");
    EXPECT_TRUE(loose->addView(inLoose));
    EXPECT_FALSE(loose->addView(inLoose));
    auto* inFrame = new ProbeView(CRect(0, 0, 5, 5), &log, "in frame");
    EXPECT_TRUE(frame->addView(inFrame));
    EXPECT_FALSE(frame->addView(inFrame));
    EXPECT_TRUE(frame->addView(loose));
    // After loose is attached to the frame, adding inLoose again is still refused.
    EXPECT_FALSE(loose->addView(inLoose));
    // The frame holds inFrame and loose, so it has 2 views and loose still has 1.
    EXPECT_EQ(loose->getNbViews(), 1u);
    EXPECT_EQ(frame->getNbViews(), 2u);

    // Nor into a second list while it is in one, attached or not; removed, it may move.
    auto* other = new CViewContainer(CRect(0, 0, 20, 20));
    auto* inOther = new ProbeView(CRect(0, 0, 5, 5), &log, "in other");
    EXPECT_TRUE(other->addView(inOther));
    EXPECT_FALSE(loose->addView(inOther));
    EXPECT_FALSE(other->addView(inLoose));
    // Removing with `false` keeps the view alive, so it can be added elsewhere.
    EXPECT_TRUE(other->removeView(inOther, false));
    EXPECT_TRUE(loose->addView(inOther));
    // removeAll(false) frees inLoose without deleting it, and other can then take it.
    EXPECT_TRUE(loose->removeAll(false));
    EXPECT_TRUE(other->addView(inLoose));
    EXPECT_TRUE(other->addView(inOther));
    EXPECT_EQ(other->getNbViews(), 2u);
    other->forget();
}

TEST_F(ViewTreeTest, ContainerEmptiedBeforeDeleteMayCallRemoveAllAgain)
{
    struct Pages : CViewContainer
    {
        using CViewContainer::CViewContainer;
        ~Pages() override { removeAll(true); } // already emptied by beforeDelete
    };
    openFrame(20, 20);
    auto* pages = new Pages(CRect(0, 0, 20, 20));
    pages->addView(new ProbeView(CRect(0, 0, 5, 5), &log, "page 1"));
    pages->addView(new ProbeView(CRect(0, 0, 5, 5), &log, "page 2"));
    frame->addView(pages);
    EXPECT_EQ(pages->getNbViews(), 2u);
    // The two pages sit at indices 0 and 1, so index 2 is out of range and gives nullptr.
    EXPECT_EQ(pages->getView(2), nullptr);
    frame->removeView(pages, true);
    // Each page is deleted once, even though the destructor calls removeAll again after
    // beforeDelete has already emptied the container.
    EXPECT_EQ(log, (std::vector<std::string>{"page 1 deleted", "page 2 deleted"}));
}

TEST_F(ViewTreeTest, ViewsAddedBeforeOpenAttachWhenTheFrameOpens)
{
    auto hostView = std::make_unique<hostview::HostView>(20, 20);
    auto* f = new CFrame(CRect(0, 0, 20, 20), nullptr);
    auto* box = new CViewContainer(CRect(0, 0, 20, 20));
    auto* fill = new FillView(CRect(0, 0, 5, 5), kRedCColor);
    box->addView(fill);
    f->addView(box);
    // Views added before open are in the tree but not attached until the frame opens.
    EXPECT_FALSE(fill->isAttached());
    // A null parent is refused and leaves the frame unopened.
    EXPECT_FALSE(f->open(nullptr));
    EXPECT_TRUE(f->open(hostView->nativeHandle(), kNSView));
    EXPECT_FALSE(f->open(hostView->nativeHandle(), kNSView)); // only once
    EXPECT_TRUE(fill->isAttached());
    EXPECT_EQ(fill->getFrame(), f);
    hostView->update();
    // After the frame opens and the host view updates, the red fill shows at (2,2).
    EXPECT_EQ(rgbOf(hostView->pixel(2, 2)), (Rgb{255, 0, 0}));
    f->close();
    // Closing the frame detaches it from the host view, which then has no client.
    EXPECT_EQ(hostView->client(), nullptr);
}

// A frame too large for any image gets none, without an undefined conversion of its size.
TEST_F(ViewTreeTest, FrameOnAnotherParentDrawsIntoItsOwnImage)
{
    // The address of an int is a parent that is not a host view, so the frame draws into its own
    // offscreen image. pixelsOf turns a missing image into nullptr so the checks below can test
    // for it.
    int notAHostView = 0;
    auto pixelsOf = [](cairo_surface_t* image)
    { return image ? reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image)) : nullptr; };
    {
        auto* f = new CFrame(CRect(0, 0, 8, 8), nullptr);
        EXPECT_TRUE(f->open(&notAHostView));
        f->setBackgroundColor(kGreenCColor);
        uint32_t* px = pixelsOf(f->updateOffscreen());
        EXPECT_NE(px, nullptr);
        if (px)
        {
            // The image rows are 8 pixels wide, so pixel (3,3) is at index 3·8 + 3 = 27.
            EXPECT_EQ(rgbOf(px[3 * 8 + 3]), (Rgb{0, 255, 0}));
        }
        f->forget();
    }
    {
        auto* f = new CFrame(CRect(0, 0, 1e300, 1e300), nullptr);
        EXPECT_TRUE(f->open(&notAHostView));
        f->setBackgroundColor(kGreenCColor);
        // No image is made at this size, so updateOffscreen returns null.
        EXPECT_EQ(pixelsOf(f->updateOffscreen()), nullptr);
        f->forget();
    }
}

TEST_F(ViewTreeTest, DirtyViewsAreRedrawnThroughIdleOnly)
{
    openFrame(40, 20);
    auto* a = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    auto* b = new FillView(CRect(20, 0, 30, 10), kRedCColor);
    frame->addView(a);
    frame->addView(b);
    view->update();
    // The first update draws each view once.
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 1);

    a->color = kBlueCColor;
    a->setDirty(true);
    view->update();
    // Marking a view dirty only sets its flag and adds nothing to the host view's dirty area.
    EXPECT_EQ(a->draws, 1); // dirty alone draws nothing
    // Idle turns the dirty flag into an invalid region, and the next update draws only a.
    frame->idle();
    view->update();
    EXPECT_EQ(a->draws, 2);
    EXPECT_EQ(b->draws, 1); // outside the region
    EXPECT_EQ(rgbOf(view->pixel(5, 5)), (Rgb{0, 0, 255}));
    EXPECT_EQ(a->getStandInDrawCount(), 2u);

    // invalid() adds the area at once, so no idle is needed before the update draws b.
    b->invalid();
    view->update();
    EXPECT_EQ(b->draws, 2);
}

TEST_F(ViewTreeTest, ViewsBetweenSeparateDirtyAreasAreNotDrawn)
{
    openFrame(100, 20);
    auto* box = new CViewContainer(CRect(0, 0, 100, 20));
    auto* left = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    auto* middle = new FillView(CRect(45, 0, 55, 10), kRedCColor);
    auto* right = new FillView(CRect(90, 0, 100, 10), kRedCColor);
    box->addView(left);
    box->addView(middle);
    box->addView(right);
    frame->addView(box);
    view->update();
    left->invalid();
    right->invalid();
    view->update(); // one pass over the bounding box of two separate areas
    EXPECT_EQ(left->draws, 2);
    EXPECT_EQ(right->draws, 2);
    // The middle view lies inside the bounding box of the two areas but outside both, so it is not
    // drawn again. Its first drawing still shows.
    EXPECT_EQ(middle->draws, 1);
    EXPECT_EQ(rgbOf(view->pixel(50, 5)), (Rgb{255, 0, 0})); // still shown
}

TEST_F(ViewTreeTest, DirtyCallAlwaysOnMainThreadInvalidatesAtOnce)
{
    openFrame(20, 20);
    auto* a = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    frame->addView(a);
    view->update();
    // The flag is static and is reset before the last check, so the setting does not carry into
    // other tests.
    CView::kDirtyCallAlwaysOnMainThread = true;
    a->setDirty(true);
    // With the flag set, setDirty invalidates at once instead of leaving a dirty flag for idle to
    // collect.
    EXPECT_FALSE(a->isDirty());
    EXPECT_TRUE(view->hasDirtyArea());
    view->update();
    CView::kDirtyCallAlwaysOnMainThread = false;
    EXPECT_EQ(a->draws, 2);
}

TEST_F(ViewTreeTest, InvisibleContainerSwallowsInvalidation)
{
    openFrame(20, 20);
    auto* box = new CViewContainer(CRect(0, 0, 20, 20));
    auto* a = new FillView(CRect(0, 0, 10, 10), kRedCColor);
    box->addView(a);
    frame->addView(box);
    view->update();
    box->setVisible(false);
    view->update();
    // A child of a hidden container adds no dirty area when it is invalidated.
    a->invalid();
    EXPECT_FALSE(view->hasDirtyArea());
}

TEST(ViewAttributeTest, StoresCopiesAndReplaces)
{
    auto* v = new CView(CRect(0, 0, 1, 1));
    const CViewAttributeID txml = 0x54584D4C;
    uint64_t node = 0x1122334455667788ull;
    EXPECT_TRUE(v->setAttribute(txml, sizeof(node), &node));
    // Zeroing the source after the set shows that the view kept its own copy of the bytes.
    node = 0;
    uint32_t size = 0;
    EXPECT_TRUE(v->getAttributeSize(txml, size));
    EXPECT_EQ(size, 8u);
    uint64_t out = 0;
    EXPECT_TRUE(v->getAttribute(txml, sizeof(out), &out, size));
    EXPECT_EQ(out, 0x1122334455667788ull);
    uint32_t small = 0;
    // A 4-byte buffer cannot hold the stored 8 bytes, so the read is refused.
    EXPECT_FALSE(v->getAttribute(txml, sizeof(small), &small, size)); // buffer too small

    const char tip[] = "tooltip";
    // sizeof includes the terminating NUL, so the stored text reads back as a complete C string.
    EXPECT_TRUE(v->setAttribute(kCViewTooltipAttribute, sizeof(tip), tip));
    char text[16] = {};
    EXPECT_TRUE(v->getAttribute(kCViewTooltipAttribute, sizeof(text), text, size));
    EXPECT_STREQ(text, "tooltip");
    EXPECT_TRUE(v->removeAttribute(kCViewTooltipAttribute));
    // Once removed, the attribute's size can no longer be queried.
    EXPECT_FALSE(v->getAttributeSize(kCViewTooltipAttribute, size));
    // A null data pointer is refused even when a size is given.
    EXPECT_FALSE(v->setAttribute(1, 4, nullptr));
    v->forget();
}

class Hook : public IKeyboardHook
{
public:
    Hook(std::vector<std::string>* pLog, std::string hookName, int32 result)
        : log(pLog),
          name(std::move(hookName)),
          answer(result)
    {
    }
    // Logs each key and returns `answer`. The test below shows that -1 lets the next hook be
    // asked, while another value stops the chain.
    int32 onKeyDown(const VstKeyCode& code, CFrame*) override
    {
        log->push_back(name + " down " + std::to_string(code.character));
        return answer;
    }
    int32 onKeyUp(const VstKeyCode&, CFrame*) override
    {
        log->push_back(name + " up");
        return answer;
    }
    std::vector<std::string>* log;
    std::string name;
    int32 answer;
};

TEST_F(ViewTreeTest, KeyboardHooksAreAskedLatestFirst)
{
    openFrame(10, 10);
    Hook first(&log, "first", -1), second(&log, "second", -1);
    frame->registerKeyboardHook(&first);
    frame->registerKeyboardHook(&second);
    VstKeyCode code;
    code.character = 'a';
    // Both hooks return -1, so both are asked, the latest registered first, and the frame returns
    // -1.
    EXPECT_EQ(frame->onKeyDown(code), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"second down 97", "first down 97"}));
    log.clear();
    second.answer = 1;
    // A non-zero answer from the latest hook ends the chain before "first" is asked, and the frame
    // returns that value.
    EXPECT_EQ(frame->onKeyUp(code), 1);
    EXPECT_EQ(log, std::vector<std::string>{"second up"});
    frame->unregisterKeyboardHook(&second);
    frame->unregisterKeyboardHook(&first);
    // Through the host view: a key event arrives at the hooks too.
    frame->registerKeyboardHook(&second);
    log.clear();
    hostview::KeyEvent key;
    key.character = 'x';
    // A key injected through the host view reaches the hook as character 120, which is 'x'.
    EXPECT_TRUE(view->injectKey(key));
    EXPECT_EQ(log, std::vector<std::string>{"second down 120"});
    frame->unregisterKeyboardHook(&second);
}

TEST_F(ViewTreeTest, HostViewEventsArriveAsFrameEvents)
{
    openFrame(50, 50);
    frame->addView(new ProbeView(CRect(10, 10, 20, 20), &log, "probe"));
    hostview::MouseEvent e;
    e.type = hostview::MouseEvent::Type::Down;
    e.x = 12;
    e.y = 13;
    e.buttons = hostview::kButtonLeft;
    // The probe is a direct child of the frame, so the host view's point (12,13) reaches it
    // unchanged.
    EXPECT_TRUE(view->injectMouse(e));
    e.type = hostview::MouseEvent::Type::Up;
    EXPECT_TRUE(view->injectMouse(e));
    EXPECT_EQ(log, (std::vector<std::string>{"probe down 12,13", "probe up 12,13"}));
}

// Gives the frame an editor whose knob mode is set by the test and whose edit calls are logged. A
// mode of -1 leaves the frame on its default knob mode.
struct Editor : VSTGUIEditorInterface
{
    int32 getKnobMode() const override { return mode; }
    void beginEdit(int32 index) override { log.push_back("editor begin " + std::to_string(index)); }
    void endEdit(int32 index) override { log.push_back("editor end " + std::to_string(index)); }
    void setFrame(CFrame* f) { frame = f; }
    int32 mode = -1;
    std::vector<std::string> log;
};

TEST_F(ViewTreeTest, KnobModeComesFromTheEditor)
{
    Editor editor;
    openFrame(10, 10, &editor);
    EXPECT_EQ(frame->getEditor(), &editor);
    EXPECT_EQ(frame->getKnobMode(), kCircularMode); // -1 gives the default
    editor.mode = kLinearMode;
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
    // setFrame stores the frame, and getFrame hands that same pointer back.
    editor.setFrame(frame);
    EXPECT_EQ(editor.getFrame(), frame);
}

} // namespace
} // namespace toolkit_test
