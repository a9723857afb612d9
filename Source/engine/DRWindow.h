#pragma once

// The four grain windows, by "Shape" index: 0 rectangle, 1 no attack with exponential decay,
// 2 smoothed triangle, 3 linear attack with no decay. x is the phase within one loop pass;
// the window is 0 outside the open interval (0, 1). Shapes 1 and 2 come from tables built once.
float windowValue (float x, int shape);
