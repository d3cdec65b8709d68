#pragma once

// Fast approximations of log2 and 2^p for the volt/octave taper.

#include "nonblocking.h"

// About log2(x) for positive normal x (within about 2e-4); no guard for other inputs.
float fastlog2(float x) TVX_NONBLOCKING;

// About 2^p (within about 1e-4 relative for -126 <= p <= 128). p is raised to -126 and limited
// to 128 (just below +inf); NaN gives NaN.
float fastpow2(float p) TVX_NONBLOCKING;
