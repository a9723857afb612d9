#pragma once

#include "engine/DRInstructionSet.h"

// The linear-phase half-band low-pass that halves and doubles the rate of the grain sums: at the
// higher rate, flat to 0.45 of the lower one and at least 75 dB down from 0.55 of it. Every other
// tap of a half-band filter is zero and its middle one is a half, so only the taps that fall on
// even samples are kept, and the middle one is a plain delay.
namespace DRHalfBandFilter
{
constexpr int numEvenTaps = 48;
// Where the middle tap falls, counted in samples of the lower rate from the newest even one.
constexpr int middleDelay = numEvenTaps / 2;

// The non-zero taps other than the middle one; together they pass DC at exactly a half.
const float* evenTaps();

// out[i] = sum over j of taps[j] * in[i + j], plus half of halfOf[i] where halfOf is given:
// vectors of outputs at a time, each summing its taps in two registers before it is stored,
// and the last outputs one at a time in the same order, so that an output does not depend on
// where a block ends. in holds numEvenTaps - 1 + numOutputs samples. The copies of the loops
// give the same outputs to the bit but for the portable one, whose sums are not fused.
void filter (DRInstructionSet set, const float* taps, const float* in, const float* halfOf, float* out, int numOutputs);
} // namespace DRHalfBandFilter
