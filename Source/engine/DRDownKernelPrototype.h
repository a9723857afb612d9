#pragma once

#include <cmath>

// The curve the groups' pitching-down kernel is cut from: one side of a symmetric equiripple
// low-pass, sampled at numPhases points per input sample from its centre to its zero end.
// DRResamplerKernels takes each phase's taps from it; scripts/design-down-kernel.py makes it.
struct DRDownKernelPrototype
{
    static constexpr int numTaps = 24;
    static constexpr int numPhases = 64;
    static constexpr int halfLength = numTaps * numPhases / 2 + 1;
    static const float halfCurve[halfLength];

    // The curve at x input samples from the centre, where x * numPhases is a whole number.
    static double at (double x)
    {
        const long index = std::lround (std::abs (x) * numPhases);
        return index < halfLength ? (double) halfCurve[index] : 0.0;
    }
};
