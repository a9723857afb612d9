#include "engine/DRWindow.h"

#include <array>
#include <cmath>

namespace
{
using DRWindow::tableSteps;
constexpr float pi = 3.1415927f;

// The two shapes that are too costly to evaluate per sample, sampled once at steps of
// 1 / 16384. The extra last entry repeats its neighbour so that x = 1 can interpolate.
struct WindowTables
{
    std::array<float, tableSteps + 1> noAttackExpDecay {};
    std::array<float, tableSteps + 1> smoothedTriangle {};

    WindowTables()
    {
        // Entry 0 stays 0: x = 0 lies outside the window.
        for (int i = 1; i < tableSteps; ++i)
        {
            const float x = (float) i / (float) tableSteps;
            noAttackExpDecay[(size_t) i] = 1.0f - std::log2 (1.0f + std::sqrt (x));
            smoothedTriangle[(size_t) i] = std::pow (std::sin (pi * x), 1.5f);
        }

        noAttackExpDecay[tableSteps] = noAttackExpDecay[tableSteps - 1];
        smoothedTriangle[tableSteps] = smoothedTriangle[tableSteps - 1];
    }
};

// Built on first use from whichever thread gets there first (audio or message thread);
// the language guarantees that initialisation happens once and is seen by every thread.
const WindowTables& windowTables()
{
    static const WindowTables tables;
    return tables;
}

} // namespace

const float* DRWindow::table (DRWindowShape shape)
{
    if (shape == DRWindowShape::noAttackExpDecay)
        return windowTables().noAttackExpDecay.data();
    if (shape == DRWindowShape::smoothedTriangle)
        return windowTables().smoothedTriangle.data();
    return nullptr;
}

float windowValue (float x, DRWindowShape shape)
{
    const bool inside = x > 0.0f && x < 1.0f;

    if (shape == DRWindowShape::rectangle)
        return inside ? 1.0f : 0.0f;

    if (shape == DRWindowShape::linearAttack)
        return inside ? x : 0.0f;

    // The tables are read over [0, 1] inclusive; anything else (or NaN) would index outside them.
    if (! (x >= 0.0f && x <= 1.0f))
        return 0.0f;

    return DRWindow::fromTable (DRWindow::table (shape), x);
}
