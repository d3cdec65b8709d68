#pragma once

#include "cviewcontainer.h"

#include <cairo.h>
#include <vector>

namespace VSTGUI
{

class CFrame;
class CControl;
namespace Animation
{
class Animator;
}

// What a frame knows of the editor that made it.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual int32 getKnobMode() const { return -1; }
    virtual void beginEdit(int32 index) { (void)index; }
    virtual void endEdit(int32 index) { (void)index; }
    virtual bool beforeSizeChange(const CRect& newSize, const CRect& oldSize)
    {
        (void)newSize;
        (void)oldSize;
        return true;
    }
    virtual CFrame* getFrame() const { return frame; }

protected:
    VSTGUIEditorInterface() = default;
    CFrame* frame = nullptr;
};

// Sees every mouse event of a frame before its views; answering kMouseEventHandled to a press
// or move hides it from the views.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual CMouseEventResult onMouseMoved(CFrame* frame, const CPoint& where,
                                           const CButtonState& buttons)
    {
        (void)frame;
        (void)where;
        (void)buttons;
        return kMouseEventNotHandled;
    }
    virtual CMouseEventResult onMouseDown(CFrame* frame, const CPoint& where,
                                          const CButtonState& buttons)
    {
        (void)frame;
        (void)where;
        (void)buttons;
        return kMouseEventNotHandled;
    }
};

// Sees key events before the focus view: 1 consumes the key, -1 passes it on.
class IKeyboardHook
{
public:
    virtual ~IKeyboardHook() = default;
    virtual int32 onKeyDown(const VstKeyCode& code, CFrame* frame) = 0;
    virtual int32 onKeyUp(const VstKeyCode& code, CFrame* frame) = 0;
};

class IPlatformFrameConfig
{
public:
    virtual ~IPlatformFrameConfig() = default;
};

// The window's root container. It opens on the host's view (platform type 2), draws the dirty
// parts of its tree into it and turns the view's mouse and key events into view events.
class CFrame : public CViewContainer
{
public:
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // False for a null parent or a second open. A parent that is not a host view gives a frame
    // drawing into its own offscreen image.
    bool open(void* parent, PlatformType type = kDefaultNative,
              IPlatformFrameConfig* config = nullptr);
    bool isOpen() const;
    // Releases the frame (its last reference) after closing it.
    void close();

    void registerKeyboardHook(IKeyboardHook* hook);
    void unregisterKeyboardHook(IKeyboardHook* hook);
    void registerMouseObserver(IMouseObserver* observer);
    void unregisterMouseObserver(IMouseObserver* observer);

    void enableTooltips(bool state) { tooltipsEnabled = state; }
    bool tooltipsAreEnabled() const { return tooltipsEnabled; }

    int32 getKnobMode() const;
    static int32 kDefaultKnobMode;

    void idle();
    void onActivate(bool state) { active = state; }
    bool isActive() const { return active; }

    Animation::Animator* getAnimator();

    void beginEdit(int32 tag);
    void endEdit(int32 tag);
    VSTGUIEditorInterface* getEditor() const { return editor; }

    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView; }

    // Milliseconds on the run loop's clock.
    uint32 getTicks() const;

    // Injected events, in frame coordinates.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    using CViewContainer::onWheel;
    int32 onKeyDown(VstKeyCode& keyCode) override;
    int32 onKeyUp(VstKeyCode& keyCode) override;

    void invalid() override;
    void invalidRect(const CRect& rect) override;
    CPoint& frameToLocal(CPoint& point) const override { return point; }
    CPoint& localToFrame(CPoint& point) const override { return point; }
    bool removed(CView* parent) override;
    void beforeDelete() override;

    // Draws the area (frame coordinates) into cr, whose origin is the frame's top-left.
    void drawInto(cairo_t* cr, const CRect& area);
    // Frames not opened on a host view draw into their own image; this brings it up to date.
    cairo_surface_t* updateOffscreen();
    // The area waiting to be drawn (frame coordinates); empty when none.
    const CRect& getDirtyArea() const { return dirtyArea; }
    // During a draw pass: whether a rect (frame coordinates) touches the area being drawn. Views
    // outside it are not drawn, so that their draw side effects happen only when they are shown.
    bool isInDrawRegion(const CRect& frameRect) const;
    // Called by views leaving the tree, so that no stale pointer is kept.
    void onViewRemoved(CView* view);
    // A popup's answer given by the host through the view the frame is opened on; false when
    // the host gave none.
    bool takeHostMenuAnswer(int32& index);

private:
    struct Platform;
    void updateMouseOver(const CPoint& where, const CButtonState& buttons);

    VSTGUIEditorInterface* editor;
    Platform* platform = nullptr;
    std::vector<IKeyboardHook*> keyboardHooks;
    std::vector<IMouseObserver*> mouseObservers;
    Animation::Animator* animator = nullptr;
    CView* focusView = nullptr;
    CView* mouseOverView = nullptr;
    CRect dirtyArea;
    std::vector<CRect> drawRegion; // the rectangles of the current draw pass
    bool tooltipsEnabled = false;
    bool active = false;
    bool opened = false;
};

} // namespace VSTGUI
