/*
 * Maps between a control's normalized position and a real value on a logarithmic curve for the AAX
 * host. NormalizedToReal takes a position through calcLogPluginValue to a fraction of the range,
 * scales it onto [min, max], then rounds and constrains it. RealToNormalized takes the fraction
 * back through calcLogParameter, its inverse. Rounding and constraining are left to
 * Tavrix_TaperRounding.
 */
#pragma once
// The framework's log taper: normalized n gives 1 + (5/12)·log10(n) of the range (0 for n <= 0),
// the same curve the editor's controls use.
#include <cmath>

#include "AAX_ITaperDelegate.h"
#include "Tavrix_TaperRounding.h"

template <typename T, int32_t RealPrecision = 1000>
class AAX_CTvxLogTaperDelegate : public AAX_ITaperDelegate<T>
{
    using Rounding = Tavrix_TaperRounding<T, RealPrecision>;

public:
    AAX_CTvxLogTaperDelegate(T minValue = 0, T maxValue = 1)
        : mMinValue(minValue),
          mMaxValue(maxValue)
    {
    }

    AAX_CTvxLogTaperDelegate* Clone() const override { return new AAX_CTvxLogTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaxValue; }
    T GetMinimumValue() const override { return mMinValue; }

    T ConstrainRealValue(T value) const TVX_NONBLOCKING override
    {
        return Rounding::Constrain(value, mMinValue, mMaxValue);
    }

    T NormalizedToReal(double normalizedValue) const TVX_NONBLOCKING override
    {
        // Example: for a range of 0 to 100, n = 0.1 gives p = 1 - 5/12 ≈ 0.583, so about 58.3
        // before rounding. An n below 10^(-2.4) gives a negative p, which is left to
        // ConstrainRealValue.
        const double p = calcLogPluginValue(static_cast<float>(normalizedValue));
        return ConstrainRealValue(
            Rounding::ToReal(p * (static_cast<double>(mMaxValue) - static_cast<double>(mMinValue)) +
                             static_cast<double>(mMinValue)));
    }

    // Not limited: the lower limit gives 10^(-2.4). An empty range gives 0.
    double RealToNormalized(T realValue) const TVX_NONBLOCKING override
    {
        if (mMaxValue == mMinValue)
            return 0.0;
        return calcLogParameter((static_cast<double>(realValue) - static_cast<double>(mMinValue)) /
                                (static_cast<double>(mMaxValue) - static_cast<double>(mMinValue)));
    }

    T Round(double value) const TVX_NONBLOCKING { return Rounding::Round(value); }

    double calcLogPluginValue(float x) const TVX_NONBLOCKING
    {
        // Written as !(x > 0), so NaN takes this branch as well as zero and negative values.
        if (!(x > 0.0f))
            return 0.0;
        return 1.0 + kLogTaperScale * std::log10(x);
    }

    double calcLogParameter(double x) const TVX_NONBLOCKING
    {
        // The inverse of calcLogPluginValue: x = 0.583 gives 10^((0.583 - 1) x 12/5) = 10^(-1) =
        // 0.1.
        return std::pow(10.0, (x - 1.0) / kLogTaperScale);
    }

private:
    static constexpr double kLogTaperScale = 0.4166666666666667; // 5/12
    T mMinValue;
    T mMaxValue;
};
