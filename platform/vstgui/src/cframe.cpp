/*
 * Connects a view tree to a host view: host draw, mouse and key events arrive through the nested
 * Platform client and are turned into the frame's own calls, which pass them to observers,
 * keyboard hooks, the focus view and the child views. invalidRect collects a dirty area and asks
 * the host to redraw it, and drawInto paints only the clip rectangles the host hands over. A frame
 * opened without a host view paints into an offscreen ARGB image instead, and updateOffscreen
 * repaints only that image's dirty area. The frame holds a reference on the view under the mouse,
 * and beforeDelete releases that reference, the animator and the platform.
 */
#include "vstgui/lib/cframe.h"

#include "vstgui/lib/animation/animator.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/standin.h"

#include <hostview/HostView.h>
#include <tvx_saturate.h>

#include <algorithm>

namespace VSTGUI
{

int32 CFrame::kDefaultKnobMode = kCircularMode;

namespace
{

// Maps host button and modifier bits onto button-state bits: host Command sets kControl and host
// Control sets kApple.
CButtonState buttonsFrom(int hostButtons, int hostModifiers)
{
    int32 b = 0;
    if (hostButtons & hostview::kButtonLeft)
        b |= kLButton;
    if (hostButtons & hostview::kButtonRight)
        b |= kRButton;
    if (hostButtons & hostview::kButtonMiddle)
        b |= kMButton;
    if (hostModifiers & hostview::kModifierShift)
        b |= kShift;
    if (hostModifiers & hostview::kModifierCommand)
        b |= kControl;
    if (hostModifiers & hostview::kModifierAlt)
        b |= kAlt;
    if (hostModifiers & hostview::kModifierControl)
        b |= kApple;
    return CButtonState(b);
}

// Modifier bits of VstKeyCode: shift 1, alternate 2, command 4.
uint8 keyModifiersFrom(int hostModifiers)
{
    uint8 m = 0;
    if (hostModifiers & hostview::kModifierShift)
        m |= 1;
    if (hostModifiers & hostview::kModifierAlt)
        m |= 2;
    if (hostModifiers & hostview::kModifierCommand)
        m |= 4;
    return m;
}

} // namespace

// The frame's side of the host view, plus the image of frames opened without one.
struct CFrame::Platform : hostview::HostViewClient
{
    explicit Platform(CFrame* f)
        : frame(f)
    {
    }
    // Detaches from a host view that is still attached and frees the offscreen image.
    ~Platform() override
    {
        if (view)
            view->detach(this);
        if (offscreen)
            cairo_surface_destroy(offscreen);
    }

    void hostViewDraw(cairo_t* cr, double x, double y, double w, double h) override
    {
        frame->drawInto(cr, CRect(x, y, x + w, y + h));
    }

    bool hostViewMouse(const hostview::MouseEvent& e) override
    {
        CPoint where(e.x, e.y);
        CButtonState buttons = buttonsFrom(e.buttons, e.modifiers);
        // The double-click bit is added only to presses, never to moves or releases.
        if (e.doubleClick && e.type == hostview::MouseEvent::Type::Down)
            buttons = CButtonState(buttons() | kDoubleClick);
        CMouseEventResult result = kMouseEventNotHandled;
        switch (e.type)
        {
        case hostview::MouseEvent::Type::Down:
            result = frame->onMouseDown(where, buttons);
            break;
        case hostview::MouseEvent::Type::Moved:
            result = frame->onMouseMoved(where, buttons);
            break;
        case hostview::MouseEvent::Type::Up:
            result = frame->onMouseUp(where, buttons);
            break;
        case hostview::MouseEvent::Type::Wheel:
            // Wheel events return the frame's own answer at once instead of going through the
            // result check below.
            return frame->onWheel(where, kMouseWheelAxisY, static_cast<float>(e.wheelDelta),
                                  buttons);
        }
        return result != kMouseEventNotHandled && result != kMouseEventNotImplemented;
    }

    bool hostViewKey(const hostview::KeyEvent& e) override
    {
        VstKeyCode code;
        code.character = e.character;
        // Values outside a byte are pinned to its ends: 300 becomes 255 and -5 becomes 0.
        code.virt = static_cast<uint8>(std::clamp(e.virtualKey, 0, 255));
        code.modifier = keyModifiersFrom(e.modifiers);
        // The frame's key handlers return -1 for a key nobody took.
        return (e.down ? frame->onKeyDown(code) : frame->onKeyUp(code)) != -1;
    }

    // Clearing the pointer keeps the destructor from detaching from a view that has already let
    // go.
    void hostViewDetached() override { view = nullptr; }

    CFrame* frame;
    hostview::HostView* view = nullptr;
    cairo_surface_t* offscreen = nullptr;
};

CFrame::CFrame(const CRect& size_, VSTGUIEditorInterface* editor_)
    : CViewContainer(size_),
      editor(editor_)
{
    // The frame counts as its own parent frame.
    pParentFrame = this;
}

CFrame::~CFrame()
{
    // Normally done by beforeDelete; covers a frame deleted directly.
    if (platform || animator || getNbViews())
        beforeDelete();
}

// Fails on a null parent or a second open. When the native parent has no host view, an offscreen
// image is made instead, at least 1 by 1 pixel, so a frame 0 wide still gets a 1-pixel-wide image.
bool CFrame::open(void* parent, PlatformType, IPlatformFrameConfig*)
{
    if (!parent || opened)
        return false;
    platform = new Platform(this);
    platform->view = hostview::HostView::fromNative(parent);
    if (platform->view)
    {
        platform->view->attach(platform);
    }
    else
    {
        int w = std::max(1, tvxSaturateToInt<int>(size.getWidth()));
        int h = std::max(1, tvxSaturateToInt<int>(size.getHeight()));
        platform->offscreen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    // opened must be set before invalid(), because invalidRect ignores every call until the frame
    // is open.
    opened = true;
    attached(nullptr);
    pParentFrame = this;
    invalid();
    return true;
}

bool CFrame::isOpen() const
{
    return opened;
}

void CFrame::close()
{
    // Only drops a reference; the teardown itself lives in beforeDelete.
    forget();
}

void CFrame::beforeDelete()
{
    // Children go first, so their removal still finds the animator and the mouse-over view to
    // clean up.
    removeAll(true);
    if (animator)
    {
        Animation::Animator* a = animator;
        // Each pointer is cleared before its object is released, so a call that comes back into
        // the frame meanwhile sees nothing left to release.
        animator = nullptr;
        a->forget();
    }
    if (platform)
    {
        Platform* p = platform;
        platform = nullptr;
        delete p;
    }
    if (mouseOverView)
    {
        // The mouse-over view is the only pointer here that holds a reference; the focus view is
        // cleared without one.
        mouseOverView->forget();
        mouseOverView = nullptr;
    }
    focusView = nullptr;
    keyboardHooks.clear();
    mouseObservers.clear();
    // With opened false, later invalidRect calls do nothing.
    opened = false;
}

bool CFrame::removed(CView* parent)
{
    return CViewContainer::removed(parent);
}

// Drops the frame's pointers to a view that is leaving and stops its animations. Only the
// mouse-over pointer owns a reference, so only that one is forgotten.
void CFrame::onViewRemoved(CView* view)
{
    if (view == focusView)
        focusView = nullptr;
    if (view == mouseOverView)
    {
        mouseOverView = nullptr;
        view->forget();
    }
    if (animator)
        animator->removeAnimations(view);
}

void CFrame::registerKeyboardHook(IKeyboardHook* hook)
{
    // Null and already registered hooks are ignored, so a hook is called at most once per key.
    if (hook && std::find(keyboardHooks.begin(), keyboardHooks.end(), hook) == keyboardHooks.end())
        keyboardHooks.push_back(hook);
}

void CFrame::unregisterKeyboardHook(IKeyboardHook* hook)
{
    // Removes every copy; a hook that was never registered is a no-op.
    keyboardHooks.erase(std::remove(keyboardHooks.begin(), keyboardHooks.end(), hook),
                        keyboardHooks.end());
}

void CFrame::registerMouseObserver(IMouseObserver* observer)
{
    if (observer &&
        std::find(mouseObservers.begin(), mouseObservers.end(), observer) == mouseObservers.end())
        mouseObservers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer)
{
    mouseObservers.erase(std::remove(mouseObservers.begin(), mouseObservers.end(), observer),
                         mouseObservers.end());
}

int32 CFrame::getKnobMode() const
{
    // An editor answer of -1 and having no editor both fall back to kDefaultKnobMode.
    int32 mode = editor ? editor->getKnobMode() : -1;
    return mode == -1 ? kDefaultKnobMode : mode;
}

void CFrame::idle()
{
    // Dirty views are invalidated here only when that work is not kept for the main thread.
    if (!CView::kDirtyCallAlwaysOnMainThread)
        invalidateDirtyViews();
}

Animation::Animator* CFrame::getAnimator()
{
    // Created on first use; the frame owns it until beforeDelete releases it.
    if (!animator)
        animator = new Animation::Animator();
    return animator;
}

void CFrame::beginEdit(int32 tag)
{
    if (editor)
        editor->beginEdit(tag);
}

void CFrame::endEdit(int32 tag)
{
    if (editor)
        editor->endEdit(tag);
}

void CFrame::setFocusView(CView* view)
{
    // Setting the same view again is a no-op, so it doesn't get takeFocus twice.
    if (view == focusView)
        return;
    CView* old = focusView;
    // The new view is stored before the old one is told, so during looseFocus the frame already
    // reports the new focus.
    focusView = view;
    if (old)
        old->looseFocus();
    if (focusView)
        focusView->takeFocus();
}

uint32 CFrame::getTicks() const
{
    return StandIn::getTicks();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Clears any earlier mouse-down view, so each press starts a new capture.
    setMouseDownView(nullptr);
    // Iterates over a copy so observers may unregister during the callback; the check below skips
    // any that were removed meanwhile. The first observer that handles the press stops all further
    // dispatch.
    std::vector<IMouseObserver*> observers = mouseObservers;
    for (IMouseObserver* observer : observers)
    {
        if (std::find(mouseObservers.begin(), mouseObservers.end(), observer) ==
            mouseObservers.end())
            continue;
        if (observer->onMouseDown(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    }
    if (focusView)
    {
        CPoint p = where;
        focusView->frameToLocal(p);
        // A press outside the focus view takes focus away from it before the children see the
        // press.
        if (!focusView->getViewSize().pointInside(p))
            setFocusView(nullptr);
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    std::vector<IMouseObserver*> observers = mouseObservers;
    for (IMouseObserver* observer : observers)
    {
        if (std::find(mouseObservers.begin(), mouseObservers.end(), observer) ==
            mouseObservers.end())
            continue;
        if (observer->onMouseMoved(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;
    }
    // While a view holds the press, moves go to it as a drag; otherwise they only update hover
    // tracking and report not handled.
    if (getMouseDownView())
        return CViewContainer::onMouseMoved(where, buttons);
    updateMouseOver(where, buttons);
    return kMouseEventNotHandled;
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseUp(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

void CFrame::updateMouseOver(const CPoint& where, const CButtonState& buttons)
{
    // Looks through nested containers for the deepest view under the point.
    CView* view = getViewAt(where, true);
    if (view == mouseOverView)
        return;
    if (CView* old = mouseOverView)
    {
        // Cleared before the callbacks, so nothing they trigger can forget the old view a second
        // time; the exit is sent before the enter of the new view.
        mouseOverView = nullptr;
        CPoint p = where;
        old->frameToLocal(p);
        old->onMouseExited(p, buttons);
        std::vector<IMouseObserver*> observers = mouseObservers;
        for (IMouseObserver* observer : observers)
            observer->onMouseExited(old, this);
        old->forget();
    }
    if (view)
    {
        // The frame keeps a reference for as long as the view is the mouse-over view.
        view->remember();
        mouseOverView = view;
        CPoint p = where;
        view->frameToLocal(p);
        view->onMouseEntered(p, buttons);
        std::vector<IMouseObserver*> observers = mouseObservers;
        for (IMouseObserver* observer : observers)
            observer->onMouseEntered(view, this);
    }
}

int32 CFrame::onKeyDown(VstKeyCode& keyCode)
{
    std::vector<IKeyboardHook*> hooks = keyboardHooks;
    // Hooks run newest first; the first answer other than -1 wins and the focus view never sees
    // the key.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    {
        int32 result = (*it)->onKeyDown(keyCode, this);
        if (result != -1)
            return result;
    }
    return focusView ? focusView->onKeyDown(keyCode) : -1;
}

int32 CFrame::onKeyUp(VstKeyCode& keyCode)
{
    std::vector<IKeyboardHook*> hooks = keyboardHooks;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    {
        int32 result = (*it)->onKeyUp(keyCode, this);
        if (result != -1)
            return result;
    }
    return focusView ? focusView->onKeyUp(keyCode) : -1;
}

void CFrame::invalid()
{
    invalidRect(CRect(0, 0, size.getWidth(), size.getHeight()));
    // invalidRect has already queued the whole frame, so the frame's own dirty flag is cleared.
    setDirty(false);
}

bool CFrame::takeHostMenuAnswer(int32& index)
{
    int answer = -1;
    // On false, index is left unchanged.
    if (!platform || !platform->view || !platform->view->takeMenuAnswer(answer))
        return false;
    index = answer;
    return true;
}

void CFrame::invalidRect(const CRect& rect)
{
    if (!opened || !CView::isVisible())
        return;
    CRect r = rect;
    // normalize swaps inverted edges and bound clips to the frame: on a 200x100 frame,
    // (150,50,250,120) becomes (150,50,200,100).
    r.normalize();
    r.bound(CRect(0, 0, size.getWidth(), size.getHeight()));
    if (r.isEmpty())
        return;
    // The union is what updateOffscreen repaints when no host view is attached.
    dirtyArea.unite(r);
    if (platform && platform->view)
        platform->view->requestRedraw(r.left, r.top, r.getWidth(), r.getHeight());
}

void CFrame::drawInto(cairo_t* cr, const CRect& area)
{
    if (!cr)
        return;
    // Whatever this draw covers no longer needs a repaint.
    dirtyArea = CRect();
    // The area may be the bounding box of several separate rectangles: the clip holds them.
    drawRegion.clear();
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    if (clip->status == CAIRO_STATUS_SUCCESS)
    {
        for (int i = 0; i < clip->num_rectangles; ++i)
        {
            const cairo_rectangle_t& r = clip->rectangles[i];
            CRect rect(r.x, r.y, r.x + r.width, r.y + r.height);
            if (rect.rectOverlap(area))
                drawRegion.push_back(rect);
        }
    }
    cairo_rectangle_list_destroy(clip);
    // When the clip query fails or no clip rectangle meets the area, the whole area is drawn.
    if (drawRegion.empty())
        drawRegion.push_back(area);
    // Keeps the frame alive while views draw, in case one of them releases it.
    remember();
    auto* context = new CDrawContext(cr, CRect(0, 0, size.getWidth(), size.getHeight()));
    drawRect(context, area);
    context->forget();
    // Emptying the region makes isInDrawRegion report true for any rectangle outside a draw.
    drawRegion.clear();
    forget();
}

// Lets views skip work outside the rectangles being painted; with no draw in progress everything
// counts as inside.
bool CFrame::isInDrawRegion(const CRect& frameRect) const
{
    if (drawRegion.empty())
        return true;
    for (const CRect& r : drawRegion)
        if (r.rectOverlap(frameRect))
            return true;
    return false;
}

cairo_surface_t* CFrame::updateOffscreen()
{
    // Returns null for frames attached to a host view, which never get an offscreen image.
    if (!platform || !platform->offscreen)
        return nullptr;
    if (!dirtyArea.isEmpty())
    {
        // Copied because drawInto resets dirtyArea.
        CRect area = dirtyArea;
        cairo_t* cr = cairo_create(platform->offscreen);
        cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
        cairo_clip(cr);
        // The dirty part is cleared to transparent first, so drawing over it doesn't blend with
        // the old pixels.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        drawInto(cr, area);
        cairo_destroy(cr);
        cairo_surface_flush(platform->offscreen);
    }
    return platform->offscreen;
}

} // namespace VSTGUI
