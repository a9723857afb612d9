#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The fixed playback ratios a grain may take, per pitch mode, with their display texts.
// Built once on first use and never changed, so any thread may read it without a lock.
struct DRPitchTables
{
    enum Mode { chromatic = 0, octaves, fifths, major, minor, numModes };

    std::vector<std::vector<float>> ratios;
    std::vector<std::vector<juce::String>> labels;

    static const DRPitchTables& get();

    // Index of the step that the normalised pitch p (0..1) selects in the given mode.
    static int stepIndex (int mode, float p);

    // A random step's ratio: direction < 0 the lower half, > 0 the upper half (both include
    // the unison), 0 any step. Always draws exactly one number from random.
    static float pickRandomRatio (int mode, int direction, juce::Random& random);

    // Moves a "Pitch" value (-1..1) onto the nearest step of the mode.
    static double snapToStep (int mode, double value);

private:
    DRPitchTables();
};
