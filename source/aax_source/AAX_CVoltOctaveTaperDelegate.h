#pragma once
// The framework's volt/octave taper: equal ratios of the real value per equal normalized steps,
// computed with the fast approximations the editor's controls use. It needs 0 < minimum <
// maximum; other limits fall back to a straight line.
#include "AAX_ITaperDelegate.h"
#include "Tavrix_TaperRounding.h"
#include "synthfunctions.h"

template <typename T, int32_t RealPrecision = 1000>
class AAX_CVoltOctaveTaperDelegate : public AAX_ITaperDelegate<T>
{
    using Rounding = Tavrix_TaperRounding<T, RealPrecision>;

public:
    AAX_CVoltOctaveTaperDelegate(T minValue = 0, T maxValue = 1)
        : mMinValue(minValue),
          mMaxValue(maxValue)
    {
    }

    AAX_CVoltOctaveTaperDelegate* Clone() const override
    {
        return new AAX_CVoltOctaveTaperDelegate(*this);
    }
    T GetMaximumValue() const override { return mMaxValue; }
    T GetMinimumValue() const override { return mMinValue; }

    T ConstrainRealValue(T value) const TVX_NONBLOCKING override
    {
        return Rounding::Constrain(value, mMinValue, mMaxValue);
    }

    T NormalizedToReal(double normalizedValue) const TVX_NONBLOCKING override
    {
        const double range = static_cast<double>(mMaxValue) - static_cast<double>(mMinValue);
        const double p =
            IsVoltOctave() ? calcVoltOctavePluginValue(normalizedValue) : normalizedValue;
        return ConstrainRealValue(Rounding::ToReal(p * range + static_cast<double>(mMinValue)));
    }

    double RealToNormalized(T realValue) const TVX_NONBLOCKING override
    {
        if (!IsVoltOctave())
        {
            if (mMaxValue == mMinValue)
                return 0.0;
            return (static_cast<double>(realValue) - static_cast<double>(mMinValue)) /
                   (static_cast<double>(mMaxValue) - static_cast<double>(mMinValue));
        }
        // log2 of a value at or below 0 has no meaning: such values read as the bottom.
        if (!(realValue > 0))
            return 0.0;
        return calcVoltOctaveParameter(realValue);
    }

    T Round(double value) const TVX_NONBLOCKING { return Rounding::Round(value); }

    double calcVoltOctavePluginValue(double normalizedValue) const TVX_NONBLOCKING
    {
        const double lo = static_cast<double>(mMinValue);
        const float octaves =
            fastlog2(static_cast<float>(mMaxValue) / static_cast<float>(mMinValue));
        return (lo * fastpow2(static_cast<float>(normalizedValue * octaves)) - lo) /
               (static_cast<double>(mMaxValue) - lo);
    }

    double calcVoltOctaveParameter(T realValue) const TVX_NONBLOCKING
    {
        return fastlog2(static_cast<float>(realValue) / static_cast<float>(mMinValue)) /
               fastlog2(static_cast<float>(mMaxValue) / static_cast<float>(mMinValue));
    }

    // The shared approximations, so that host and editor agree to the bit.
    float fastlog2(float x) const TVX_NONBLOCKING { return ::fastlog2(x); }
    float fastpow2(float p) const TVX_NONBLOCKING { return ::fastpow2(p); }

private:
    bool IsVoltOctave() const TVX_NONBLOCKING { return mMinValue > 0 && mMaxValue > mMinValue; }
    T mMinValue;
    T mMaxValue;
};
