#pragma once

#include <cmath>

// a * b + c, fused into one rounding where a loop is compiled for processors that have the
// instruction. The files of the hot loops are compiled without the compiler's own fusing, which
// it did in some copies of a loop and not in others, so that a result depends only on which copy
// of the code runs, never on where a block of audio begins or ends.
template <bool fused>
inline float mulAdd (float a, float b, float c)
{
    if constexpr (fused)
        return std::fma (a, b, c);
    else
        return a * b + c;
}
