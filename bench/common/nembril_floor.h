#pragma once

// The floors for the effect's per-frame cost, over interleaved stereo frames, and the test
// signals the benchmarks feed them. Benchmarks of the effect and of the bindings that render it
// compare against both loops:
//  - the pow floor: the distortion's defining form, two double pow calls per sample;
//  - the fast floor: the distortion as the effect computes it (same floats), alone.
//
// Use: #include "../common/nembril_floor.h" from a folder under bench/, link tvx_nembril.

#include <cmath>
#include <cstddef>
#include <vector>

#include "Nembril.h"
#include "NembrilDistortion.h"

namespace tvxbench
{

// Interleaved stereo in, interleaved stereo out, with fixed distances and gains.
inline void nembrilPowFloorStereo(const float* pIn, float* pOut, size_t uFrames, float fDistance1,
                                  float fDistance2, float fWet, float fDry)
{
    const float fCoeff1 = fDistance1 / 5.0f;
    const float fCoeff2 = fDistance2 / 5.0f;
    for (size_t i = 0; i < 2 * uFrames; ++i)
        pOut[i] = nembrilDistortByPow(pIn[i], fCoeff1, fCoeff2, fWet, fDry);
}

inline void nembrilFastFloorStereo(const float* pIn, float* pOut, size_t uFrames, float fDistance1,
                                   float fDistance2, float fWet, float fDry)
{
    const float fCoeff1 = fDistance1 / 5.0f;
    const float fCoeff2 = fDistance2 / 5.0f;
    for (size_t i = 0; i < 2 * uFrames; ++i)
        pOut[i] = CNembril::distort(pIn[i], fCoeff1, fCoeff2, fWet, fDry);
}

// Kinds of input.
enum class Signal
{
    kMusic,        // a few sines at up to about -2 dBFS
    kDenormalTail, // a decay that stays below the smallest normal float (1.2e-38) down to 1e-45
};

inline const char* signalName(Signal kind)
{
    return kind == Signal::kMusic ? "music" : "denormal tail";
}

// uFrames interleaved stereo frames of the kind; deterministic.
inline std::vector<float> makeStereoSignal(Signal kind, size_t uFrames)
{
    std::vector<float> v(2 * uFrames);
    for (size_t i = 0; i < uFrames; ++i)
    {
        float left, right;
        if (kind == Signal::kMusic)
        {
            const double t = static_cast<double>(i);
            left = static_cast<float>(0.5 * std::sin(0.031 * t) + 0.3 * std::sin(0.0071 * t));
            right =
                static_cast<float>(0.45 * std::sin(0.027 * t + 1.0) - 0.35 * std::sin(0.0113 * t));
        }
        else
        {
            // 1e-38 down to 1e-45 over the buffer, alternating in sign.
            const double decay =
                std::pow(1e-7, static_cast<double>(i) / static_cast<double>(uFrames));
            left = static_cast<float>(1e-38 * decay * ((i & 1) ? -1.0 : 1.0));
            right = static_cast<float>(-0.8e-38 * decay);
        }
        v[2 * i] = left;
        v[2 * i + 1] = right;
    }
    return v;
}

} // namespace tvxbench
