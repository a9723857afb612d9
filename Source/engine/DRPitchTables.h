#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Which steps a random pitch is drawn from, in the order of the "Pitch Direction" choices: all
// of them, the lower half or the upper half (both halves include the unison).
enum class DRPitchDirection
{
    both,
    down,
    up
};

// The fixed playback ratios a grain may take, per pitch mode, with their display texts.
// Built once on first use and never changed, so any thread may read it without a lock.
struct DRPitchTables
{
    enum Mode { chromatic = 0, octaves, fifths, major, minor, numModes };

    std::vector<std::vector<float>> ratios;
    std::vector<std::vector<juce::String>> labels;

    static const DRPitchTables& get();

    // Where a "Pitch" value (-1..1) lies across a mode's steps, 0..1.
    static constexpr float positionOf (float pitch) { return (pitch + 1.0f) * 0.5f; }

    // Index of the step that the normalised pitch p (0..1) selects in the given mode, always one
    // of the mode's: p below 0 or above 1 selects the first or last step, NaN the middle one (the
    // unison), and a mode out of range is taken as the nearest mode.
    static int stepIndex (int mode, float p);

    // A random step's ratio in the given direction (a mode out of range taken as the nearest). Always draws exactly one number from random.
    static float pickRandomRatio (int mode, DRPitchDirection direction, juce::Random& random);

    // Moves a "Pitch" value (-1..1) onto the nearest step of the mode.
    static double snapToStep (int mode, double value);

private:
    DRPitchTables();
};
