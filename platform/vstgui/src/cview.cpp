/*
 * Implements the base view: its rectangle, visibility, transparency, alpha, background bitmap,
 * default mouse and key handlers, attachment to a parent, and a map of raw attribute bytes keyed
 * by id. Repaint requests travel upward: invalid and invalidRect pass a rect to the parent view,
 * which does the same. Nothing is sent until attached() has set the parent and frame, and
 * removed() clears them again. The dirty flag marks views that need drawing, and draw clears it.
 */
#include "vstgui/lib/cview.h"

#include "vstgui/lib/animation/animator.h"
#include "vstgui/lib/cbitmap.h"
#include "vstgui/lib/cdrawcontext.h"
#include "vstgui/lib/cframe.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

// When set, setDirty(true) invalidates the view's rect at once instead of leaving a flag, and the
// flag itself stays false.
bool CView::kDirtyCallAlwaysOnMainThread = false;
uint32 CView::idleRate = 30;

CView::CView(const CRect& size_)
    : size(size_),
      mouseableArea(size_)
{
}

CView::CView(const CView& other)
    : CBaseObject(other),
      size(other.size),
      mouseableArea(other.mouseableArea),
      pBackground(other.pBackground),
      visible(other.visible),
      transparent(other.transparent),
      mouseEnabled(other.mouseEnabled),
      wantsIdleFlag(other.wantsIdleFlag),
      wantsFocus(other.wantsFocus),
      alphaValue(other.alphaValue),
      attributes(other.attributes)
{
    // The copy shares the background bitmap and takes its own reference, which the destructor
    // releases.
    if (pBackground)
        pBackground->remember();
}

CView::~CView()
{
    if (pBackground)
        pBackground->forget();
}

void CView::draw(CDrawContext* context)
{
    if (pBackground)
        pBackground->draw(context, size);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

bool CView::checkUpdate(const CRect& updateRect) const
{
    return updateRect.rectOverlap(size);
}

void CView::invalid()
{
    // The dirty flag is cleared because the parent is told directly.
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    // Requests are dropped while the view is detached, hidden or without a parent.
    if (attachedFlag && visible && pParentView)
        pParentView->invalidRect(rect);
}

void CView::setDirty(bool state)
{
    if (kDirtyCallAlwaysOnMainThread)
    {
        if (state)
            invalidRect(size);
        dirtyFlag = false;
    }
    else
    {
        dirtyFlag = state;
    }
}

bool CView::isDirty() const
{
    return dirtyFlag;
}

void CView::invalidateInParent()
{
    // Unlike invalidRect this ignores visibility, so setVisible(false) still repaints the area the
    // view occupied.
    if (attachedFlag && pParentView)
        pParentView->invalidRect(size);
}

void CView::setViewSize(const CRect& rect, bool doInvalid)
{
    if (size == rect)
        return;
    // The old area is invalidated before the size changes and the view is marked dirty afterwards,
    // so both regions get redrawn.
    if (doInvalid)
        invalidateInParent();
    size = rect;
    if (doInvalid)
        setDirty(true);
}

void CView::setMouseableArea(const CRect& rect)
{
    mouseableArea = rect;
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return mouseableArea.pointInside(where);
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    return pParentView ? pParentView->frameToLocal(point) : point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    return pParentView ? pParentView->localToFrame(point) : point;
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    visible = state;
    invalidateInParent();
}

void CView::setAlphaValue(float alpha)
{
    if (!std::isfinite(alpha))
        return;
    // Example: 1.5 becomes 1 and -0.2 becomes 0; NaN was rejected above.
    alpha = alpha < 0.f ? 0.f : (alpha > 1.f ? 1.f : alpha);
    if (alpha == alphaValue)
        return;
    alphaValue = alpha;
    invalidateInParent();
}

void CView::setTransparency(bool state)
{
    if (transparent == state)
        return;
    transparent = state;
    invalidateInParent();
}

void CView::setBackground(CBitmap* background)
{
    if (background == pBackground)
        return;
    if (background)
        background->remember();
    if (pBackground)
        pBackground->forget();
    pBackground = background;
    setDirty(true);
}

void CView::setMouseEnabled(bool state)
{
    mouseEnabled = state;
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const CButtonState&)
{
    return false;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    // Horizontal wheel movement is not handled here; other axes go to the single-axis handler.
    if (axis == kMouseWheelAxisX)
        return false;
    return onWheel(where, distance, buttons);
}

int32 CView::onKeyDown(VstKeyCode&)
{
    return -1;
}
int32 CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

bool CView::attached(CView* parent)
{
    // A second attach is refused until removed has run.
    if (attachedFlag)
        return false;
    pParentView = parent;
    // Without a parent the view is its own frame if it is a CFrame, and null otherwise.
    pParentFrame = parent ? parent->getFrame() : dynamic_cast<CFrame*>(this);
    attachedFlag = true;
    return true;
}

bool CView::removed(CView*)
{
    if (!attachedFlag)
        return false;
    // The frame is told before the links are cleared, while it can still be reached.
    if (pParentFrame)
        pParentFrame->onViewRemoved(this);
    pParentView = nullptr;
    pParentFrame = nullptr;
    attachedFlag = false;
    return true;
}

void CView::setWantsIdle(bool state)
{
    wantsIdleFlag = state;
}

bool CView::setAttribute(CViewAttributeID id, uint32_t inSize, const void* inData)
{
    // Null data is allowed only with size 0, which stores an empty entry.
    if (inSize > 0 && !inData)
        return false;
    std::vector<char> bytes(inSize);
    if (inSize)
        std::memcpy(bytes.data(), inData, inSize);
    // An existing entry with the same id is replaced.
    attributes[id] = std::move(bytes);
    return true;
}

bool CView::getAttributeSize(CViewAttributeID id, uint32_t& outSize) const
{
    auto it = attributes.find(id);
    if (it == attributes.end())
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    return true;
}

bool CView::getAttribute(CViewAttributeID id, uint32_t inSize, void* outData,
                         uint32_t& outSize) const
{
    auto it = attributes.find(id);
    // Fails for an unknown id, for a buffer smaller than the stored data, or for null output when
    // there is data to copy; outSize is left untouched on failure.
    if (it == attributes.end() || inSize < it->second.size() || (!outData && !it->second.empty()))
        return false;
    outSize = static_cast<uint32_t>(it->second.size());
    if (outSize)
        std::memcpy(outData, it->second.data(), outSize);
    return true;
}

bool CView::removeAttribute(CViewAttributeID id)
{
    return attributes.erase(id) > 0;
}

} // namespace VSTGUI
