#pragma once

// The four grain windows, by "Shape" index: 0 rectangle, 1 no attack with exponential decay,
// 2 smoothed triangle, 3 linear attack with no decay. x is the phase within one loop pass;
// the window is 0 outside the open interval (0, 1). Shapes 1 and 2 come from tables built once.
float windowValue (float x, int shape);

namespace DRWindow
{
constexpr int tableSteps = 16384;
constexpr float tableScale = 16383.0f;

// The table of shape 1 or 2 (tableSteps + 1 entries, the last repeating its neighbour),
// nullptr for the shapes that have a closed form. Built on first use.
const float* table (int shape);

// The table look-up of windowValue, for callers that evaluate it per sample with the table at
// hand. x must lie in [0, 1].
inline float fromTable (const float* table, float x)
{
    const float t = x * tableScale;
    const int i = (int) t;
    const float a = table[i];
    return a + (table[i + 1] - a) * (t - (float) i);
}
} // namespace DRWindow
