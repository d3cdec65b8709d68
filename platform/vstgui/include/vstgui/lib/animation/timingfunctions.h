/*
 * Timing functions turn elapsed milliseconds into an animation position and decide when the
 * animation ends. TimingFunctionBase supplies a fixed length, and the animation is done once the
 * elapsed time reaches that length.
 */
#pragma once

#include "../vstguibase.h"

namespace VSTGUI
{
namespace Animation
{

class ITimingFunction
{
public:
    virtual ~ITimingFunction() = default;
    virtual float getPosition(uint32 milliseconds) = 0;
    virtual bool isDone(uint32 milliseconds) = 0;
};

class TimingFunctionBase : public ITimingFunction
{
public:
    explicit TimingFunctionBase(uint32 inLength)
        : length(inLength)
    {
    }
    uint32 getLength() const { return length; }
    // The end is inclusive: with a length of 100, 100 ms is done, and a length of 0 is done at 0
    // ms.
    bool isDone(uint32 milliseconds) override { return milliseconds >= length; }

protected:
    uint32 length;
};

// Position = elapsed / length, held within 0..1 (a length of 0 is at 1 at once).
class LinearTimingFunction : public TimingFunctionBase
{
public:
    explicit LinearTimingFunction(uint32 inLength)
        : TimingFunctionBase(inLength)
    {
    }
    float getPosition(uint32 milliseconds) override;
};

} // namespace Animation
} // namespace VSTGUI
