/*
 * Packs mouse buttons, modifier keys and a double-click flag into one int32 bit set. CButtonState
 * wraps that set for masking, testing and comparison.
 */
#pragma once

#include "vstguibase.h"

namespace VSTGUI
{

enum CButton
{
    // Bit 0 is unused; the first button is bit 1.
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5, // Command on macOS
    kAlt = 1 << 6,     // Option
    kApple = 1 << 7,   // the Control key
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10
};

struct CButtonState
{
    // kDoubleClick is in neither mask, so button and modifier queries ignore it.
    static constexpr int32 kButtonMask = kLButton | kMButton | kRButton | kButton4 | kButton5;
    static constexpr int32 kModifierMask = kShift | kControl | kAlt | kApple;

    CButtonState(int32 s = 0)
        : state(s)
    {
    }
    CButtonState(const CButtonState&) = default;
    CButtonState& operator=(const CButtonState&) = default;
    CButtonState& operator=(int32 s)
    {
        state = s;
        return *this;
    }

    int32 operator()() const { return state; }
    int32 getButtonState() const { return state & kButtonMask; }
    int32 getModifierState() const { return state & kModifierMask; }
    // Tests for an exact match on the button bits. With left and right both held, isLeftButton and
    // isRightButton are both false; modifiers and double click do not affect the result.
    bool isLeftButton() const { return getButtonState() == kLButton; }
    bool isRightButton() const { return getButtonState() == kRButton; }
    bool isDoubleClick() const { return (state & kDoubleClick) != 0; }

    // operator& and operator| return a plain int32 and leave the state unchanged; the compound
    // forms change it.
    int32 operator&(int32 m) const { return state & m; }
    int32 operator|(int32 m) const { return state | m; }
    CButtonState& operator&=(int32 m)
    {
        state &= m;
        return *this;
    }
    CButtonState& operator|=(int32 m)
    {
        state |= m;
        return *this;
    }
    int32 operator~() const { return ~state; }
    bool operator==(const CButtonState& o) const { return state == o.state; }
    bool operator!=(const CButtonState& o) const { return state != o.state; }

private:
    int32 state;
};

} // namespace VSTGUI
