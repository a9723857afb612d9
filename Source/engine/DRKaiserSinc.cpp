/*
 * Evaluates a Kaiser window as the quotient of two Bessel series sums, and the sinc it is meant to
 * shape.
 */
#include "engine/DRKaiserSinc.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// Zeroth-order modified Bessel function of the first kind, by its power series.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    const double quarterXSquared = 0.25 * x * x;

    // Terms grow while k is below x / 2 and shrink after, so a tiny term means the sum has
    // settled.
    for (int k = 1; k < 64 && term > 1.0e-12 * sum; ++k)
    {
        term *= quarterXSquared / ((double) k * (double) k);
        sum += term;
    }

    return sum;
}
} // namespace

double DRKaiserSinc::sinc (double x)
{
    return std::abs (x) < 1.0e-12 ? 1.0 : std::sin (pi * x) / (pi * x);
}

double DRKaiserSinc::window (double u, double beta)
{
    return std::abs (u) >= 1.0 ? 0.0 : besselI0 (beta * std::sqrt (1.0 - u * u)) / besselI0 (beta);
}
