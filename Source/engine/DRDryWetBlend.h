#pragma once

#include "engine/DRLinearGlide.h"

// A linear blend of a dry and a wet stereo signal whose proportion glides over 50 ms when it
// changes: the framework's juce::dsp::DryWetMixer, to the bit, without its latency compensation
// (none is needed here). The framework's mixer copies the dry samples aside, scales the wet
// ones, then the dry ones, then adds: four passes; this is one.
class DRDryWetBlend
{
public:
    static constexpr double glideSeconds = 0.05;

    DRDryWetBlend();

    // Stands still at the current proportion, and glides over glideSeconds at this rate from now on.
    void prepare (double sampleRate);

    // 0 is dry alone, 1 wet alone.
    void setWetMixProportion (float proportion);

    // out[channel][i] = wet times the wet gain plus dry times the dry gain, for the two channels;
    // out may be the same memory as dry or wet.
    void process (const float* const* dry, const float* const* wet, float* const* out, int numSamples);

private:
    DRLinearGlide dryGain, wetGain;
};
