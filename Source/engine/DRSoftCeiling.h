#pragma once

// Leaves every sample whose magnitude is at most `threshold` exactly as it is, and bends the
// ones above it smoothly (the slope is 1 at the threshold) towards `ceiling`, which no output
// passes.
struct DRSoftCeiling
{
    float threshold;
    float ceiling;

    void apply (float* samples, int numSamples) const;
};
