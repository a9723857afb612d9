#include "engine/DRPitchTables.h"

#include <cmath>

namespace
{
std::vector<int> scaleOverFourOctaves (std::initializer_list<int> scale)
{
    std::vector<int> offsets;
    // Octaves start at -24, -12, 0 and 12, and the closing 24 is added apart. Seven degrees give 4
    // * 7 + 1 = 29 steps, with the unison at index 14.
    for (int octave = -24; octave < 24; octave += 12)
        for (auto degree : scale)
            offsets.push_back (octave + degree);
    offsets.push_back (24);
    return offsets;
}

juce::String stepLabel (int semitones)
{
    return semitones > 0 ? "+" + juce::String (semitones) : juce::String (semitones);
}

// A mode that is not one of the table's counts as the nearest that is.
int modeInRange (int mode)
{
    return juce::jlimit (0, (int) DRPitchTables::numModes - 1, mode);
}

int stepCount (int mode)
{
    return (int) DRPitchTables::get().ratios[(size_t) modeInRange (mode)].size();
}

// Semitone offsets of every step of a mode, ascending.
std::vector<int> semitoneOffsets (int mode)
{
    switch (mode)
    {
        case DRPitchTables::chromatic:
        {
            std::vector<int> offsets;
            for (int n = -24; n <= 24; ++n)
                offsets.push_back (n);
            return offsets;
        }
        case DRPitchTables::octaves: return { -24, -12, 0, 12, 24 };
        case DRPitchTables::fifths:  return { -21, -14, -7, 0, 7, 14, 21 };
        case DRPitchTables::major:   return scaleOverFourOctaves ({ 0, 2, 4, 5, 7, 9, 11 });
        case DRPitchTables::minor:   return scaleOverFourOctaves ({ 0, 2, 3, 5, 7, 8, 10 });
        default:                     return {};
    }
}
} // namespace

DRPitchTables::DRPitchTables()
{
    for (int mode = 0; mode < numModes; ++mode)
    {
        std::vector<float> ratioRow;
        std::vector<juce::String> labelRow;

        for (auto n : semitoneOffsets (mode))
        {
            // Twelve semitones double the ratio: 24 gives 4, -12 gives 0.5.
            ratioRow.push_back (std::pow (2.0f, (float) n / 12.0f));
            labelRow.push_back (stepLabel (n));
        }

        ratios.push_back (std::move (ratioRow));
        labels.push_back (std::move (labelRow));
    }
}

const DRPitchTables& DRPitchTables::get()
{
    static const DRPitchTables tables;
    return tables;
}

int DRPitchTables::stepIndex (int mode, float p)
{
    // Out of 0..1 counts as its nearest end; no number at all as the middle (the unison).
    const float inRange = std::isnan (p) ? 0.5f : juce::jlimit (0.0f, 1.0f, p);
    // The grid is stretched by count - 1.01 rather than count - 1, so that p = 1 still lands on the
    // last step while a value snapped to k / (count - 1) always maps back to step k.
    const float x = ((float) stepCount (mode) - 1.01f) * inRange;
    return juce::roundToInt (x);
}

float DRPitchTables::pickRandomRatio (int mode, DRPitchDirection direction, juce::Random& random)
{
    const auto& row = get().ratios[(size_t) modeInRange (mode)];
    const int count = (int) row.size();
    const int half = count / 2;

    int index;
    if (direction == DRPitchDirection::down)
        index = random.nextInt (half + 1);
    else if (direction == DRPitchDirection::up)
        index = half + random.nextInt (half + 1);
    else
        index = random.nextInt (count);

    return row[(size_t) index];
}

double DRPitchTables::snapToStep (int mode, double value)
{
    const double m = (double) (stepCount (mode) - 1);
    // With 7 steps m is 6: 0.2 becomes 3.6, rounds to step 4 and returns as 4 / 6 * 2 - 1, about
    // 0.333.
    return std::round (((value + 1.0) * 0.5) * m) / m * 2.0 - 1.0;
}
