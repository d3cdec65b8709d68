#pragma once

#include "cbuttonstate.h"
#include "cpoint.h"
#include "crect.h"
#include "vstguibase.h"

#include <map>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CDrawContext;
class CFrame;
class CViewContainer;

enum CMouseWheelAxis
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY
};

// The view's tooltip text, stored with its terminating zero.
constexpr CViewAttributeID kCViewTooltipAttribute = 0x63767474; // 'cvtt'

// A rectangle of the window. Its size is in its parent container's coordinates, and it draws
// in those coordinates too: the parent moves the drawing origin to its own top-left.
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    CView(const CView& other);
    ~CView() override;

    // Drawing
    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const;
    virtual void invalid();
    virtual void invalidRect(const CRect& rect);
    virtual void setDirty(bool state = true);
    virtual bool isDirty() const;

    // Geometry
    virtual void setViewSize(const CRect& rect, bool invalid = true);
    const CRect& getViewSize() const { return size; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    virtual void setMouseableArea(const CRect& rect);
    const CRect& getMouseableArea() const { return mouseableArea; }
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);
    // A frame point, in place, into the coordinates of this view's parent (the space of the
    // view rect), and back.
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;

    // Appearance
    virtual void setVisible(bool state);
    // The visible flag and an alpha above 0.
    bool isVisible() const { return visible && alphaValue > 0.f; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent; }
    virtual void setBackground(CBitmap* background);
    CBitmap* getBackground() const { return pBackground; }
    virtual CBitmap* getDrawBackground() const { return pBackground; }

    // Mouse and keys
    virtual void setMouseEnabled(bool state);
    bool getMouseEnabled() const { return mouseEnabled; }
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual int32 onKeyDown(VstKeyCode& keyCode);
    virtual int32 onKeyUp(VstKeyCode& keyCode);
    virtual void setWantsFocus(bool state) { wantsFocus = state; }
    bool getWantsFocus() const { return wantsFocus; }
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    // Tree
    CView* getParentView() const { return pParentView; }
    CFrame* getFrame() const { return pParentFrame; }
    bool isAttached() const { return attachedFlag; }
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);

    // Attributes: a copy of the bytes under the id, replacing what was there.
    bool setAttribute(CViewAttributeID id, uint32_t inSize, const void* inData);
    bool getAttributeSize(CViewAttributeID id, uint32_t& outSize) const;
    bool getAttribute(CViewAttributeID id, uint32_t inSize, void* outData, uint32_t& outSize) const;
    bool removeAttribute(CViewAttributeID id);

    // Idle at idleRate per second for views that ask for it.
    virtual void setWantsIdle(bool state);
    bool wantsIdle() const { return wantsIdleFlag; }
    virtual void onIdle() {}
    static uint32 idleRate;

    // When true, setDirty(true) invalidates at once and CFrame::idle does nothing.
    static bool kDirtyCallAlwaysOnMainThread;

    // How many times this view has been drawn by its container (inspection for tests).
    uint32 getStandInDrawCount() const { return standInDrawCount; }
    void countStandInDraw() { ++standInDrawCount; }

protected:
    CRect size;
    CRect mouseableArea;
    CFrame* pParentFrame = nullptr;
    CView* pParentView = nullptr;
    CBitmap* pBackground = nullptr;

private:
    friend class CViewContainer;
    void invalidateInParent();

    // The container whose list holds this view, attached or not: a view joins one list at a
    // time, and finding that out needs no search of the list.
    CViewContainer* pMemberOf = nullptr;

    bool visible = true;
    bool transparent = false;
    bool mouseEnabled = true;
    bool dirtyFlag = false;
    bool attachedFlag = false;
    bool wantsIdleFlag = false;
    bool wantsFocus = false;
    float alphaValue = 1.f;
    uint32 standInDrawCount = 0;
    std::map<CViewAttributeID, std::vector<char>> attributes;
};

} // namespace VSTGUI
