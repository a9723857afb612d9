#pragma once

#include "engine/DRMulAdd.h"

#include <cmath>

// The four grain windows, in the order of the "Shape" choices: a rectangle, no attack with an
// exponential decay, a smoothed triangle, and a linear attack with no decay.
enum class DRWindowShape
{
    rectangle,
    noAttackExpDecay,
    smoothedTriangle,
    linearAttack
};

// The window at x, the phase within one loop pass; it is 0 outside the open interval (0, 1).
// The exponential decay and the smoothed triangle come from tables built once.
float windowValue (float x, DRWindowShape shape);

namespace DRWindow
{
constexpr int tableSteps = 16384;
constexpr float tableScale = 16383.0f;

// The table of the exponential decay or the smoothed triangle (tableSteps + 1 entries, the
// last repeating its neighbour), nullptr for the shapes that have a closed form. Built on
// first use.
const float* table (DRWindowShape shape);

// The table look-up of windowValue, for callers that evaluate it per sample with the table at
// hand: at t = x * tableScale, t in [0, tableScale].
inline float tableAt (const float* table, float t)
{
    const int i = (int) t;
    const float a = table[i];
    return a + (table[i + 1] - a) * (t - (float) i);
}

// The same at the phase x, in [0, 1].
inline float fromTable (const float* table, float x)
{
    return tableAt (table, x * tableScale);
}

// The two tabulated shapes in closed form, at the point t = x * tableScale the table is read
// at, agreeing with the table within float rounding (a few 1e-7). Plain arithmetic with no
// look-up, so that loops over a run of samples vectorise (a table read per sample is a gather,
// which SSE2 does not have). The table holds w(i / tableSteps) at entry i, so the curve between
// entries is w(t / tableSteps).
//
// Near its start the exponential decay bends too sharply for the table's straight pieces to
// follow within float rounding, so there (t below expDecayClosedFrom) only the table gives its
// values; the closed form is for t from there on.
constexpr float expDecayClosedFrom = 256.0f;

// Both closed forms come in two roundings: each multiply and add rounded on its own, or fused
// into one rounding where the caller runs on a processor with the instruction (fused), which
// halves the arithmetic of a loop that evaluates them per sample. The two differ by a few 1e-8.
template <bool fused = false>
DRISSEL_ALWAYS_INLINE float noAttackExpDecayAt (float t)
{
    // 1 - log2 (1 + v) with log (1 + v) = 2 atanh (z), z = v / (2 + v) <= 1/3: seven odd terms
    // of the series leave less than 2e-8.
    const float v = std::sqrt (t * (1.0f / (float) tableSteps));
    const float z = v / (2.0f + v);
    const float z2 = z * z;
    const auto step = [z2] (float term, float rest) { return mulAdd<fused> (z2, rest, term); };
    const float series = step (1.0f, step (1.0f / 3.0f, step (1.0f / 5.0f, step (1.0f / 7.0f, step (1.0f / 9.0f,
                             step (1.0f / 11.0f, 1.0f / 13.0f))))));
    return mulAdd<fused> (-2.8853900817779268f, z * series, 1.0f);
}

// The smoothed triangle over the whole range: even in the table's first interval, a straight
// line from 0 to about 2.7e-6, the curve stays within 4e-7 of it.
template <bool fused = false>
DRISSEL_ALWAYS_INLINE float smoothedTriangleAt (float t)
{
    // sin (pi x)^1.5 = c sqrt (c), c = cos (pi u), u = x - 1/2, |u| <= 1/2: seven terms of
    // cos's series in u^2 leave less than 1e-8.
    const float u = mulAdd<fused> (t, 1.0f / (float) tableSteps, -0.5f);
    const float s = u * u;
    const auto step = [s] (float term, float rest) { return mulAdd<fused> (s, rest, term); };
    const float c = step (1.0f, step (-4.934802200544679f, step (4.058712126416768f, step (-1.3352627688545893f,
                        step (0.23533063035889312f, step (-0.02580689139001405f, 0.001929574309403922f))))));
    // At the very ends c rounds to within 1e-7 of 0, either side: its magnitude keeps the root real.
    const float magnitude = std::abs (c);
    return magnitude * std::sqrt (magnitude);
}
} // namespace DRWindow
