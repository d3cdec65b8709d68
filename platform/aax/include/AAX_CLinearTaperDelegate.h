/*
 * Maps a normalized position linearly onto the span between two bounds and back. Real values are
 * clamped into the span and, when RealPrecision is nonzero, rounded first.
 */
#pragma once
#include "AAX_ITaperDelegate.h"
#include "AAX_TaperMath.h"

// Straight line from minimum to maximum. With a precision p the real value is rounded to 1/p.
template <typename T, int32_t RealPrecision = 0>
class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate(T minValue = 0, T maxValue = 1)
        : mMinValue(minValue),
          mMaxValue(maxValue)
    {
    }

    AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaxValue; }
    T GetMinimumValue() const override { return mMinValue; }

    T ConstrainRealValue(T value) const override
    {
        if (mMinValue == mMaxValue)
            return mMinValue;
        if (RealPrecision != 0)
            value =
                AAX::ConvertDoubleToReal<T>(AAX::RoundToPrecision((double)value, RealPrecision));
        // The bounds may come in either order, e.g. min 10 and max 0. lo and hi sort them so that
        // clamping still works.
        const T lo = mMinValue < mMaxValue ? mMinValue : mMaxValue;
        const T hi = mMinValue < mMaxValue ? mMaxValue : mMinValue;
        // NaN fails both comparisons below, so it is caught here and mapped to the lower bound.
        if (AAX::IsNaN(value))
            return lo;
        if (value > hi)
            return hi;
        if (value < lo)
            return lo;
        return value;
    }

    T NormalizedToReal(double normalizedValue) const override
    {
        // Example: 0.25 with min 0 and max 10 gives 2.5 before rounding and clamping.
        double v = normalizedValue * ((double)mMaxValue - (double)mMinValue) + (double)mMinValue;
        v = AAX::RoundToPrecision(v, RealPrecision);
        return ConstrainRealValue(AAX::ConvertDoubleToReal<T>(v));
    }

    double RealToNormalized(T realValue) const override
    {
        // A zero-width span would divide by zero, so the midpoint is reported instead.
        if (mMaxValue == mMinValue)
            return 0.5;
        realValue = ConstrainRealValue(realValue);
        return ((double)realValue - (double)mMinValue) / ((double)mMaxValue - (double)mMinValue);
    }

private:
    T mMinValue;
    T mMaxValue;
};
