/*
 * Defines the toolkit's fixed-width integer aliases, the enums shared across views and controls,
 * and the reference-counting root. ReferenceCounted starts every object at one reference, remember
 * adds one, and the forget that reaches zero calls beforeDelete and then deletes the object.
 * CBaseObject adds a notify message hook and a newCopy cloning hook. Both hooks report nothing by
 * default.
 */
#pragma once

// Basic types, enums and reference counting of the toolkit.

#include <cstddef>
#include <cstdint>

namespace VSTGUI
{

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

using CCoord = double;
using IdStringPtr = const char*;
using UTF8StringPtr = const char*;
using CViewAttributeID = size_t;

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled = 1,
    kMouseEventNotHandled = 2,
    kMouseDownEventHandledButDontNeedMovedOrUpEvents = 3,
    kMouseMoveEventHandledButDontNeedMoreEvents = 4
};

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2
};

enum CDrawModeFlags : uint32_t
{
    kAliasing = 0,
    kAntiAliasing = 1,
    kNonIntegralMode = 0xF0000000
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2
};

enum CKnobMode
{
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2
};

enum PlatformType
{
    kDefaultNative = -1,
    kHWND = 0,
    kWindowRef = 1,
    kNSView = 2,
    kUIView = 3,
    kHWNDTopLevel = 4,
    kX11EmbedWindowID = 5
};

enum CTxtFace
{
    kNormalFace = 0,
    kBoldFace = 2,
    kItalicFace = 4,
    kUnderlineFace = 8,
    kStrikethroughFace = 16
};

// Style bits shared by the controls.
enum CControlEnum
{
    // Single-bit values, so styles combine with bitwise or.
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    k3DIn = 1 << 7,
    k3DOut = 1 << 8,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
    kRoundRectStyle = 1 << 15
};

struct VstKeyCode
{
    int32 character = 0;
    uint8 virt = 0;
    uint8 modifier = 0;
};

class CFrame;
class CView;
class CViewContainer;
class CDrawContext;
class CBitmap;
class CControl;

// Reference counting root of bitmaps, fonts, gradients, draw contexts and the animator.
// A new object holds one reference; the last forget deletes it.
class ReferenceCounted
{
public:
    ReferenceCounted() = default;
    // A copy starts with its own single reference instead of sharing the source's count.
    ReferenceCounted(const ReferenceCounted&)
        : refCount(1)
    {
    }
    // Assignment leaves the target's count untouched, since references belong to the object rather
    // than its contents.
    ReferenceCounted& operator=(const ReferenceCounted&) { return *this; }
    virtual ~ReferenceCounted() = default;

    virtual void remember() { ++refCount; }
    virtual void forget()
    {
        if (--refCount == 0)
        {
            // Runs while the object is still whole, so overrides in subclasses are still reached,
            // unlike calls made from a destructor.
            beforeDelete();
            delete this;
        }
    }
    virtual int32 getNbReference() const { return refCount; }
    virtual void beforeDelete() {}

private:
    int32 refCount = 1;
};

// Root of views, timers, menu items and the file selector.
class CBaseObject : public ReferenceCounted
{
public:
    virtual CMessageResult notify(CBaseObject* sender, IdStringPtr message)
    {
        (void)sender;
        (void)message;
        return kMessageUnknown;
    }
    // Null means the object does not support copying.
    virtual CBaseObject* newCopy() const { return nullptr; }
};

} // namespace VSTGUI
