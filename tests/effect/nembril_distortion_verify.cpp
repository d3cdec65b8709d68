// Checks that the effect's fast distortion gives the defining form's float, and the premises its
// shortcut rests on:
//  - pow(dx, 2.0) of a widened float is dx * dx, bit for bit;
//  - pow(dx, 3.0) is the correctly rounded cube (dx * dx) * dx or one of its two neighbours, and
//    exactly it for +-0;
//  - nembrilDistort equals the defining form (pow's powers) for a table of coefficient sets.
// Library calls are made through a volatile exponent so that the compiler cannot replace them.
//
//   nembril_distortion_verify            a sample: every sign and exponent with random
//                                        mantissas and the special classes, also with FTZ and
//                                        DAZ set (x86); a second or so
//   nembril_distortion_verify --full [N] every one of the 2^32 inputs on N threads (default:
//                                        all cores); minutes
// Exit status 0 when everything holds.

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "NembrilDistortion.h"

namespace
{

struct CoefficientSet
{
    const char* pName;
    float fCoeff1, fCoeff2, fWet, fDry;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormMin = std::numeric_limits<float>::denorm_min();

// The default start distances (d1 ~ 5.982, d2 ~ 29.48) and sets around the controls' and the
// float range's limits (wet and dry run from 0 to 2).
const CoefficientSet kSets[] = {
    {"start distances, wet 1, dry 0", 5.98214f / 5.0f, 29.4838f / 5.0f, 1.0f, 0.0f},
    {"start distances, wet 2, dry 2", 5.98214f / 5.0f, 29.4838f / 5.0f, 2.0f, 2.0f},
    {"the cube alone (c1 1, wet 1)", 1.0f, 0.0f, 1.0f, 0.0f},
    {"wet 0, dry 1", 5.98214f / 5.0f, 29.4838f / 5.0f, 0.0f, 1.0f},
    {"coefficients 0, wet 1, dry 0.5", 0.0f, 0.0f, 1.0f, 0.5f},
    {"negative and -0 coefficients", -3.25f, -0.0f, 1.5f, 0.25f},
    {"c1 positive, c2 negative", 12.0f, -40.0f, 1.0f, 1.0f},
    {"huge coefficients", 3.0e38f, -FLT_MAX, 2.0f, 2.0f},
    {"tiny coefficients", kDenormMin, -FLT_MIN, 2.0f, 0.0f},
    {"huge c1, tiny c2, tiny wet", FLT_MAX, kDenormMin, 1e-30f, 1e-3f},
    {"tiny wet, negative dry", 120.0f, 6.0f, kDenormMin, -2.0f},
    {"wet and dry -0", 1.0f, 1.0f, -0.0f, -0.0f},
    {"infinite c1 (defining form)", kInf, 1.0f, 1.0f, 0.0f},
};
constexpr size_t kSetCount = sizeof(kSets) / sizeof(kSets[0]);

volatile double g_dTwo = 2.0;
volatile double g_dThree = 3.0;

uint64_t doubleBits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

float floatFromBits(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

struct Tally
{
    uint64_t uInputs = 0;
    uint64_t uSquareMismatches = 0; // pow(x, 2) != x * x
    uint64_t uCubeOff = 0;          // pow(x, 3) one unit from the rounded cube
    uint64_t uCubeFar = 0;          // further, or off at zero: breaks the premise
    uint64_t uMismatches[kSetCount] = {};
    uint64_t uPowNeeded[kSetCount] = {};  // the shortcut could not decide: pow was called
    uint64_t uPowMatters[kSetCount] = {}; // pow's cube and the rounded cube give other floats
    bool bHaveExample = false;
    uint32_t uExampleInput = 0;
    size_t uExampleSet = 0;

    void add(const Tally& o)
    {
        uInputs += o.uInputs;
        uSquareMismatches += o.uSquareMismatches;
        uCubeOff += o.uCubeOff;
        uCubeFar += o.uCubeFar;
        for (size_t k = 0; k < kSetCount; ++k)
        {
            uMismatches[k] += o.uMismatches[k];
            uPowNeeded[k] += o.uPowNeeded[k];
            uPowMatters[k] += o.uPowMatters[k];
        }
        if (!bHaveExample && o.bHaveExample)
        {
            bHaveExample = true;
            uExampleInput = o.uExampleInput;
            uExampleSet = o.uExampleSet;
        }
    }

    uint64_t failures() const
    {
        uint64_t u = uSquareMismatches + uCubeFar;
        for (uint64_t m : uMismatches)
            u += m;
        return u;
    }
};

// How the fast form's shortcut fares for one input: whether its two bounds disagree (it calls
// pow), and whether pow's cube gives another float than the rounded cube (the bounds must then
// disagree, or the fast form is wrong, which the comparison reports).
void countPowUse(float x, const CoefficientSet& s, double dCubeByPow, uint64_t& uNeeded,
                 uint64_t& uMatters)
{
    using namespace nembril_detail;
    const double dx = x;
    const double dSquare = dx * dx;
    const double dCube = dSquare * dx;
    const float fDryX = s.fDry * x;
    const auto narrowed = [&](double dC)
    { return floatBits(narrowedY(dC, dSquare, fDryX, s.fCoeff1, s.fCoeff2, s.fWet)); };
    if (narrowed(stepInMagnitude(dCube, -1)) != narrowed(stepInMagnitude(dCube, +1)))
        ++uNeeded;
    if (narrowed(dCube) != narrowed(dCubeByPow))
        ++uMatters;
}

void checkInput(uint32_t uBits, Tally& t)
{
    const float x = floatFromBits(uBits);
    const double dx = x;
    const double dCubeByPow = std::pow(dx, g_dThree);
    const double dSquareByPow = std::pow(dx, g_dTwo);
    ++t.uInputs;
    if (std::isfinite(x))
    {
        const double dSquare = dx * dx;
        const double dCube = dSquare * dx;
        if (doubleBits(dSquareByPow) != doubleBits(dSquare))
            ++t.uSquareMismatches;
        const uint64_t uPow = doubleBits(dCubeByPow);
        const uint64_t uCube = doubleBits(dCube);
        if (uPow != uCube)
        {
            // Same sign, one unit apart in magnitude; never at zero, whose cube is exact.
            const bool bNeighbour = dCube != 0.0 && (uPow == uCube + 1 || uPow + 1 == uCube);
            ++(bNeighbour ? t.uCubeOff : t.uCubeFar);
        }
    }
    const bool bNonZeroFinite = std::isfinite(x) && x != 0.0f && dx != 0.0;
    for (size_t k = 0; k < kSetCount; ++k)
    {
        const CoefficientSet& s = kSets[k];
        if (bNonZeroFinite && nembrilCoefficientsFinite(s.fCoeff1, s.fCoeff2, s.fWet, s.fDry))
            countPowUse(x, s, dCubeByPow, t.uPowNeeded[k], t.uPowMatters[k]);
        const float fDefined = nembrilDistortWithPowers(x, dCubeByPow, dSquareByPow, s.fCoeff1,
                                                        s.fCoeff2, s.fWet, s.fDry);
        const float fFast = nembrilDistort(x, s.fCoeff1, s.fCoeff2, s.fWet, s.fDry);
        if (nembril_detail::floatBits(fDefined) != nembril_detail::floatBits(fFast))
        {
            ++t.uMismatches[k];
            if (!t.bHaveExample)
            {
                t.bHaveExample = true;
                t.uExampleInput = uBits;
                t.uExampleSet = k;
            }
        }
    }
}

// Every sign and exponent with random mantissas, and per exponent the mantissas 0, 1, the
// largest and half; then the special classes.
std::vector<uint32_t> sampleInputs(size_t uMantissasPerExponent, uint64_t uSeed)
{
    std::vector<uint32_t> v;
    std::mt19937_64 random(uSeed);
    for (uint32_t uSign = 0; uSign < 2; ++uSign)
        for (uint32_t uExponent = 0; uExponent < 256; ++uExponent)
        {
            const uint32_t uHigh = (uSign << 31) | (uExponent << 23);
            for (uint32_t uMantissa : {0u, 1u, 0x7FFFFFu, 0x400000u})
                v.push_back(uHigh | uMantissa);
            for (size_t i = 0; i < uMantissasPerExponent; ++i)
                v.push_back(uHigh | static_cast<uint32_t>(random() & 0x7FFFFFu));
        }
    const float fSpecial[] = {0.0f,    -0.0f,    kDenormMin, -kDenormMin, FLT_MIN, -FLT_MIN,
                              FLT_MAX, -FLT_MAX, kInf,       -kInf,       1.0f,    -1.0f,
                              0.5f,    -0.5f,    1e-20f,     6e12f,       -6e12f,  1e13f,
                              -1e13f,  1e38f,    -1e38f,     1e-38f,      -1e-45f, 0.25f};
    for (float f : fSpecial)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        v.push_back(u);
    }
    for (uint32_t u : {0x7FC00000u, 0xFFC00000u, 0x7F800001u, 0x7FBFFFFFu, 0xFFFFFFFFu})
        v.push_back(u); // quiet, negative, signalling and all-ones NaNs
    return v;
}

bool report(const char* pTitle, const Tally& t, double dSeconds)
{
    std::printf("%s: %" PRIu64 " inputs in %.1f s\n", pTitle, t.uInputs, dSeconds);
    std::printf("  pow(x, 2) != x * x:                 %" PRIu64 "\n", t.uSquareMismatches);
    std::printf("  pow(x, 3) one unit off the cube:    %" PRIu64 " (%.4f%%)\n", t.uCubeOff,
                t.uInputs ? 100.0 * static_cast<double>(t.uCubeOff) / t.uInputs : 0.0);
    std::printf("  pow(x, 3) further off:              %" PRIu64 "\n", t.uCubeFar);
    std::printf("  per set: fast != defined; pow called; pow's last bit changes the float\n");
    for (size_t k = 0; k < kSetCount; ++k)
        std::printf("  %-33s %" PRIu64 "; %" PRIu64 "; %" PRIu64 "\n", kSets[k].pName,
                    t.uMismatches[k], t.uPowNeeded[k], t.uPowMatters[k]);
    if (t.bHaveExample)
        std::printf("  first difference: input bits 0x%08" PRIx32 ", set \"%s\"\n", t.uExampleInput,
                    kSets[t.uExampleSet].pName);
    const bool bOk = t.failures() == 0;
    std::printf("  %s\n", bOk ? "OK" : "FAILED");
    return bOk;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets FTZ and DAZ for its scope (x86 only).
class FlushDenormals
{
public:
    FlushDenormals()
    {
#if defined(__SSE__)
        m_uSaved = _mm_getcsr();
        _mm_setcsr(m_uSaved | 0x8040u);
#endif
    }
    ~FlushDenormals()
    {
#if defined(__SSE__)
        _mm_setcsr(m_uSaved);
#endif
    }

private:
    unsigned m_uSaved = 0;
};

bool runSample()
{
    const std::vector<uint32_t> inputs = sampleInputs(1024, 0x5eed1234u);
    bool bOk = true;
    for (int nPass = 0; nPass < 2; ++nPass)
    {
#if !defined(__SSE__)
        if (nPass == 1)
            break;
#endif
        const auto start = std::chrono::steady_clock::now();
        Tally t;
        {
            std::unique_ptr<FlushDenormals> flush(nPass == 1 ? new FlushDenormals : nullptr);
            for (uint32_t u : inputs)
                checkInput(u, t);
        }
        bOk = report(nPass == 0 ? "sample" : "sample with FTZ and DAZ", t, secondsSince(start)) &&
              bOk;
    }
    return bOk;
}

bool runFull(unsigned uThreads)
{
    constexpr uint64_t kTotal = uint64_t(1) << 32;
    constexpr uint64_t kChunk = uint64_t(1) << 20;
    std::atomic<uint64_t> next{0};
    std::vector<Tally> tallies(uThreads);
    std::vector<std::thread> workers;
    const auto start = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < uThreads; ++i)
        workers.emplace_back(
            [&, i]
            {
                for (;;)
                {
                    const uint64_t uBegin = next.fetch_add(kChunk);
                    if (uBegin >= kTotal)
                        return;
                    for (uint64_t u = uBegin; u < uBegin + kChunk; ++u)
                        checkInput(static_cast<uint32_t>(u), tallies[i]);
                }
            });
    for (std::thread& w : workers)
        w.join();
    Tally total;
    for (const Tally& t : tallies)
        total.add(t);
    std::printf("threads: %u\n", uThreads);
    return report("all 2^32 inputs", total, secondsSince(start));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--full") == 0)
    {
        unsigned uThreads = std::thread::hardware_concurrency();
        if (argc >= 3)
            uThreads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        if (uThreads == 0)
            uThreads = 1;
        return runFull(uThreads) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (argc >= 2)
    {
        std::fprintf(stderr, "usage: %s [--full [threads]]\n", argv[0]);
        return 2;
    }
    return runSample() ? EXIT_SUCCESS : EXIT_FAILURE;
}
