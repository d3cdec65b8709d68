#pragma once

#include "ccolor.h"
#include "cview.h"

#include <functional>
#include <vector>

namespace VSTGUI
{

// A view holding views. Children are in the container's own coordinates: the container
// translates by its left/top for them. The last added child is the topmost.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    virtual uint32_t getNbViews() const;
    virtual CView* getView(uint32_t index) const;
    virtual bool isChild(CView* view) const;
    // The topmost visible child whose view rect holds the point (container coordinates).
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;

    virtual void setBackgroundColor(const CColor& color);
    virtual CColor getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundColorDrawStyle(CDrawStyle style);
    CDrawStyle getBackgroundColorDrawStyle() const { return backgroundColorDrawStyle; }
    virtual void setBackgroundOffset(const CPoint& offset);
    const CPoint& getBackgroundOffset() const { return backgroundOffset; }

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);
    void invalid() override;
    void invalidRect(const CRect& rect) override;
    virtual bool invalidateDirtyViews();

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CView::onWheel;

    CPoint& frameToLocal(CPoint& point) const override;
    CPoint& localToFrame(CPoint& point) const override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    void beforeDelete() override;

protected:
    // The child that took the last press, and receives moves and the release.
    CView* getMouseDownView() const { return mouseDownView; }
    void setMouseDownView(CView* view) { mouseDownView = view; }

    std::vector<CView*> children;

private:
    void offerToChildrenAt(const CPoint& local, const CButtonState& buttons,
                           const std::function<bool(CView*)>& offer);

    CColor backgroundColor = kBlackCColor;
    CDrawStyle backgroundColorDrawStyle = kDrawFilledAndStroked;
    CPoint backgroundOffset;
    CView* mouseDownView = nullptr;
};

} // namespace VSTGUI
