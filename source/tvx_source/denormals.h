#pragma once

// Flushes denormal floats to zero for the scope of a render call and restores the caller's
// floating-point mode afterwards. A decaying tail in the denormal range otherwise costs the
// distortion two to three times the time of normal input; the values it changes are far below
// anything audible.

#include "nonblocking.h"

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>

class CScopedFlushDenormals
{
public:
    CScopedFlushDenormals() TVX_NONBLOCKING : m_uSavedMode(_mm_getcsr())
    {
        _mm_setcsr(m_uSavedMode | kFlushToZero | kDenormalsAreZero);
    }
    ~CScopedFlushDenormals() TVX_NONBLOCKING { _mm_setcsr(m_uSavedMode); }
    CScopedFlushDenormals(const CScopedFlushDenormals&) = delete;
    CScopedFlushDenormals& operator=(const CScopedFlushDenormals&) = delete;

private:
    static constexpr unsigned int kFlushToZero = 0x8000;      // denormal results become 0
    static constexpr unsigned int kDenormalsAreZero = 0x0040; // denormal inputs read as 0
    unsigned int m_uSavedMode;
};

#elif defined(__aarch64__)

class CScopedFlushDenormals
{
public:
    CScopedFlushDenormals() TVX_NONBLOCKING : m_uSavedMode(__builtin_aarch64_get_fpcr64())
    {
        __builtin_aarch64_set_fpcr64(m_uSavedMode | kFlushToZero);
    }
    ~CScopedFlushDenormals() TVX_NONBLOCKING { __builtin_aarch64_set_fpcr64(m_uSavedMode); }
    CScopedFlushDenormals(const CScopedFlushDenormals&) = delete;
    CScopedFlushDenormals& operator=(const CScopedFlushDenormals&) = delete;

private:
    static constexpr unsigned long long kFlushToZero = 1ull << 24;
    unsigned long long m_uSavedMode;
};

#else

// No control of the denormal mode on this processor: the scope changes nothing.
class CScopedFlushDenormals
{
public:
    CScopedFlushDenormals() TVX_NONBLOCKING {}
    CScopedFlushDenormals(const CScopedFlushDenormals&) = delete;
    CScopedFlushDenormals& operator=(const CScopedFlushDenormals&) = delete;
};

#endif
