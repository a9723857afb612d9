#pragma once

// The pieces of a Kaiser-windowed sinc low-pass, shared by the groups' kernels and the
// conversion of a frozen ring to another rate.
namespace DRKaiserSinc
{
// sin (pi x) / (pi x), 1 at 0.
double sinc (double x);

// The Kaiser window at u (-1 .. 1 across the span, 0 outside it), 1 at its centre.
double window (double u, double beta);
} // namespace DRKaiserSinc
