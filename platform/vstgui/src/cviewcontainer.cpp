/*
 * Keeps an ordered list of child views, drawn first to last and searched last to first, so the
 * view added last is the topmost. Each child's pMemberOf points back at its container; add and
 * remove set and clear it, which lets addView and isChild answer without searching the list.
 * Drawing moves the context offset to the container's left/top, clips it to the update area, and
 * paints the background and then every visible child inside that area. The child that handles a
 * mouse down becomes mouseDownView, and only that view gets the moves, up and cancel that follow.
 * Loops that call into children walk a copy of the list, because those calls may add or remove
 * children.
 */
#include "vstgui/lib/cviewcontainer.h"

#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"
#include "vstgui/lib/controls/ccontrol.h"

#include <algorithm>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& size_)
    : CView(size_)
{
}

CViewContainer::~CViewContainer()
{
    // Normally emptied by beforeDelete; this covers containers deleted directly.
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

// Inserts `view` before `before`; a null `before`, or one that is not a child, makes std::find
// answer end, so the view is appended. For example, with children A, B and `before` = B, the list
// becomes A, view, B.
bool CViewContainer::addView(CView* view, CView* before)
{
    // A view already in a list, this one or another, is refused without searching any list
    // (a search per view made building quadratic).
    if (!view || view == this || view->pMemberOf || view->getParentView())
        return false;
    auto pos = before ? std::find(children.begin(), children.end(), before) : children.end();
    children.insert(pos, view);
    view->pMemberOf = this;
    // A child added to a detached container is attached later, when attached() walks the children.
    if (isAttached())
    {
        view->attached(this);
        view->invalid();
    }
    return true;
}

// Returns false and changes nothing when `view` is not a child.
bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // The view is invalidated before it is erased and detached, while it still holds its place in
    // the tree.
    view->invalid();
    children.erase(it);
    view->pMemberOf = nullptr;
    // Without this, later moves and the mouse up would go to a view that is no longer a child and
    // may already be freed.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (view->isAttached())
        view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

// Clears every pMemberOf before the first removed() or forget() call, so during those callbacks
// isChild is false for all the old children and the drawing and event loops skip them.
bool CViewContainer::removeAll(bool withForget)
{
    mouseDownView = nullptr;
    // Detach from the list first so that callbacks during removal see a consistent container.
    std::vector<CView*> old;
    old.swap(children);
    for (CView* view : old)
        view->pMemberOf = nullptr;
    for (CView* view : old)
    {
        if (view->isAttached())
            view->removed(this);
        if (withForget)
            view->forget();
    }
    return true;
}

uint32_t CViewContainer::getNbViews() const
{
    return static_cast<uint32_t>(children.size());
}

CView* CViewContainer::getView(uint32_t index) const
{
    // An index past the end gives null rather than reading outside the list.
    return index < children.size() ? children[index] : nullptr;
}

bool CViewContainer::isChild(CView* view) const
{
    // Asked for every child at every draw and mouse event: answered without a search.
    return view && view->pMemberOf == this;
}

// `where` is in this container's coordinates, the same space as the children's view sizes. Hidden
// children are skipped. With `deep`, a hit child container is searched in its own space; if
// nothing inside is hit, the container itself is returned. For example, a child container at left
// 10, top 20 looks up (15, 25) as (5, 5).
CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* view = *it;
        if (!view->isVisible() || !view->getViewSize().pointInside(where))
            continue;
        if (deep)
        {
            if (auto* container = dynamic_cast<CViewContainer*>(view))
            {
                CPoint local = where;
                local.offset(-view->getViewSize().left, -view->getViewSize().top);
                if (CView* inner = container->getViewAt(local, true))
                    return inner;
            }
        }
        return view;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    // Setters mark the container dirty only when the value actually changes, and
    // invalidateDirtyViews then repaints it.
    if (backgroundColor != color)
    {
        backgroundColor = color;
        setDirty(true);
    }
}

void CViewContainer::setBackgroundColorDrawStyle(CDrawStyle style)
{
    if (backgroundColorDrawStyle != style)
    {
        backgroundColorDrawStyle = style;
        setDirty(true);
    }
}

void CViewContainer::setBackgroundOffset(const CPoint& offset)
{
    if (backgroundOffset != offset)
    {
        backgroundOffset = offset;
        setDirty(true);
    }
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, size);
}

// Ignores the rectangle and fills the whole local area (0, 0, width, height); the clip set by
// drawRect limits what appears. A background bitmap takes precedence over the colour.
void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect&)
{
    CRect local(0, 0, size.getWidth(), size.getHeight());
    if (CBitmap* background = getDrawBackground())
    {
        background->draw(context, local, backgroundOffset);
        return;
    }
    // A transparent container with an opaque colour draws nothing; a see-through colour is
    // still painted.
    if (getTransparency() && backgroundColor.alpha == 255)
        return;
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(backgroundColor);
    context->setFrameColor(backgroundColor);
    context->drawRect(local, backgroundColorDrawStyle);
}

// `updateRect` is in the parent's coordinates, like `size`. For example, with size (100, 50, 300,
// 150) and update (0, 0, 200, 100), the bound area is (100, 50, 200, 100), which becomes the local
// rectangle (0, 0, 100, 50).
void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect area = updateRect;
    area.bound(size);
    if (area.isEmpty())
        return;

    // The offset, clip and alpha are saved so they can be restored at the end, and the parent's
    // remaining siblings draw unaffected.
    const CPoint oldOffset = context->getOffset();
    CRect oldClip;
    context->getClipRect(oldClip);
    const float oldAlpha = context->getGlobalAlpha();

    // Offsets add up through nested containers, so each child draws in its container's space.
    context->setOffset(CPoint(oldOffset.x + size.left, oldOffset.y + size.top));
    CRect local = area;
    local.offset(-size.left, -size.top);
    context->setClipRect(local);

    // The save and restore around the background keep its draw mode, line width and colours from
    // reaching the children.
    context->saveGlobalState();
    drawBackgroundRect(context, local);
    context->restoreGlobalState();

    // Children may be removed by a child's draw; walk a snapshot that keeps them alive.
    std::vector<CView*> snapshot = children;
    // Each snapshot entry is kept alive while any child draws, even if it is removed meanwhile;
    // the forget() calls after the loop balance these.
    for (CView* child : snapshot)
        child->remember();
    for (CView* child : snapshot)
    {
        // The isChild test skips children removed by an earlier child's draw.
        if (!isChild(child) || !child->isVisible() || !child->checkUpdate(local))
            continue;
        CRect childArea = local;
        childArea.bound(child->getViewSize());
        if (childArea.isEmpty())
            continue;
        if (CFrame* frame = getFrame())
        {
            // The child's rectangle is moved into frame coordinates by the accumulated offset
            // before the frame's draw region is checked.
            CRect inFrame = child->getViewSize();
            inFrame.offset(context->getOffset().x, context->getOffset().y);
            if (!frame->isInDrawRegion(inFrame))
                continue;
        }
        context->saveGlobalState();
        context->setClipRect(childArea);
        // Alpha multiplies down the tree: a container drawn at 0.5 with a child at 0.5 draws that
        // child at 0.25.
        context->setGlobalAlpha(oldAlpha * child->getAlphaValue());
        child->countStandInDraw();
        child->drawRect(context, childArea);
        context->restoreGlobalState();
    }
    for (CView* child : snapshot)
        child->forget();

    context->setOffset(oldOffset);
    context->setClipRect(oldClip);
    context->setGlobalAlpha(oldAlpha);
    setDirty(false);
}

// Clears the dirty flag, then invalidates the whole area in local coordinates.
void CViewContainer::invalid()
{
    setDirty(false);
    invalidRect(CRect(0, 0, size.getWidth(), size.getHeight()));
}

// `rect` is in the container's own coordinates. It is shifted into the parent's coordinates and
// clipped to `size`, so at size (100, 50, 300, 150) the rectangle (0, 0, 500, 10) becomes (100,
// 50, 300, 60). Nothing happens while the container is detached or hidden.
void CViewContainer::invalidRect(const CRect& rect)
{
    if (!isAttached() || !CView::isVisible())
        return;
    CRect r = rect;
    r.offset(size.left, size.top);
    r.bound(size);
    if (r.isEmpty())
        return;
    if (CView* parent = getParentView())
        parent->invalidRect(r);
}

bool CViewContainer::invalidateDirtyViews()
{
    if (!CView::isVisible())
        return true;
    // A dirty container repaints its whole area, which covers its children, so they are not
    // visited.
    if (CView::isDirty())
    {
        invalid();
        return true;
    }
    std::vector<CView*> snapshot = children;
    for (CView* child : snapshot)
    {
        if (!isChild(child))
            continue;
        // Child containers are recursed into whatever their visibility, since each checks its own
        // at entry; the result is true in every case.
        if (auto* container = dynamic_cast<CViewContainer*>(child))
            container->invalidateDirtyViews();
        else if (child->isDirty() && child->isVisible())
            child->invalid();
    }
    return true;
}

// Offers a point (container coordinates) to the children that take the mouse there, topmost
// first: visible, mouse-enabled and hit. `offer` answers true to stop.
void CViewContainer::offerToChildrenAt(const CPoint& local, const CButtonState& buttons,
                                       const std::function<bool(CView*)>& offer)
{
    std::vector<CView*> snapshot = children;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
    {
        CView* child = *it;
        if (!isChild(child) || !child->isVisible() || !child->getMouseEnabled() ||
            !child->hitTest(local, buttons))
            continue;
        if (offer(child))
            return;
    }
}

// Modifier clicks on a control that has a listener go to that listener first; a nonzero answer
// consumes the click unseen by the child. Only a fully handled down captures the child as
// mouseDownView. Any handled result, or an opaque child even when it did not handle the down, ends
// the search, and an unhandled transparent child lets the views below try.
CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size.left, -size.top);
    CMouseEventResult result = kMouseEventNotHandled;
    offerToChildrenAt(
        local, buttons,
        [&](CView* child)
        {
            if (auto* control = dynamic_cast<CControl*>(child))
            {
                // Any of the right button, Shift, Control, Alt or Apple counts as a modifier
                // click.
                constexpr int32 kModifierClick = kRButton | kShift | kControl | kAlt | kApple;
                if (control->getListener() && (buttons() & kModifierClick) &&
                    control->getListener()->controlModifierClicked(control, buttons) != 0)
                {
                    result = kMouseEventHandled;
                    return true;
                }
            }
            // Each child gets a fresh copy of the point, because onMouseDown may change its
            // argument.
            CPoint p = local;
            CMouseEventResult childResult = child->onMouseDown(p, buttons);
            if (childResult == kMouseEventHandled)
                mouseDownView = child;
            if (childResult == kMouseEventHandled ||
                childResult == kMouseDownEventHandledButDontNeedMovedOrUpEvents ||
                childResult == kMouseMoveEventHandledButDontNeedMoreEvents ||
                !child->getTransparency())
            {
                result = childResult;
                return true;
            }
            return false; // unhandled by a transparent view: the one below may take it
        });
    return result;
}

// Only the captured view sees moves. Any answer other than handled or not implemented, for example
// CXYPad's "no more events", ends the capture and reports the move as not handled.
CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    CPoint local = where;
    local.offset(-size.left, -size.top);
    CMouseEventResult result = mouseDownView->onMouseMoved(local, buttons);
    if (result != kMouseEventHandled && result != kMouseEventNotImplemented)
    {
        mouseDownView = nullptr;
        return kMouseEventNotHandled;
    }
    return kMouseEventHandled;
}

// remember/forget keep the captured view alive through its own mouse-up handler, even if that
// handler removes it. The child's result is ignored and the capture is always cleared.
CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    CView* view = mouseDownView;
    CPoint local = where;
    local.offset(-size.left, -size.top);
    view->remember();
    view->onMouseUp(local, buttons);
    view->forget();
    mouseDownView = nullptr;
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    CView* view = mouseDownView;
    // The capture is cleared before the call, so the cancel handler already sees no captured view.
    mouseDownView = nullptr;
    return view->onMouseCancel();
}

// The same topmost-first order as mouse downs applies: an unhandled wheel on a transparent child
// passes to the children below it.
bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis,
                             const float& distance, const CButtonState& buttons)
{
    CPoint local = where;
    local.offset(-size.left, -size.top);
    bool handled = false;
    offerToChildrenAt(local, buttons,
                      [&](CView* child)
                      {
                          handled = child->onWheel(local, axis, distance, buttons);
                          return handled || !child->getTransparency();
                      });
    return handled;
}

// A container's children live in its own space: its left/top, then its parents'.
CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    // Removes this container's own left/top, then the parents' offsets through CView.
    point.offset(-size.left, -size.top);
    return CView::frameToLocal(point);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    point.offset(size.left, size.top);
    return CView::localToFrame(point);
}

bool CViewContainer::attached(CView* parent)
{
    // If the base attach fails, the children stay unattached.
    if (!CView::attached(parent))
        return false;
    std::vector<CView*> snapshot = children;
    for (CView* child : snapshot)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Children are detached before the container itself, and the capture is dropped with them.
    mouseDownView = nullptr;
    std::vector<CView*> snapshot = children;
    for (CView* child : snapshot)
        child->removed(this);
    return CView::removed(parent);
}

void CViewContainer::beforeDelete()
{
    // Empties the list with forget, so the destructor's removeAll later finds nothing to remove.
    removeAll(true);
    CView::beforeDelete();
}

} // namespace VSTGUI
