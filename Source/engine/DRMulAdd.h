#pragma once

#include <cmath>

// The voices' run loops and the small pieces of arithmetic they call per sample are inlined
// whole into every copy of a loop, its AVX2 copy included: a piece left out of line is compiled
// for the baseline processor, and would call the library for each fused multiply-add.
#if defined(__GNUC__)
 #define DRISSEL_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
 #define DRISSEL_ALWAYS_INLINE inline
#endif

// a * b + c, fused into one rounding where a loop is compiled for processors that have the
// instruction. The files of the hot loops are compiled without the compiler's own fusing, which
// it did in some copies of a loop and not in others, so that a result depends only on which copy
// of the code runs, never on where a block of audio begins or ends.
template <bool fused>
DRISSEL_ALWAYS_INLINE float mulAdd (float a, float b, float c)
{
    if constexpr (fused)
        return std::fma (a, b, c);
    else
        return a * b + c;
}
