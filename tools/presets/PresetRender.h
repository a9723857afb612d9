#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

// The demo phrase through one factory preset, with the numbers a sound designer reads off a
// render: how loud (integrated, as a listener hears it), how high the peaks go, where the
// spectrum's weight lies.
struct PresetRender
{
    juce::AudioBuffer<float> output;
    double sampleRate = 48000.0;
    double integratedLufs = 0.0;
    float peakDecibels = 0.0f;
    double spectralCentroidHz = 0.0;
};

// Renders the demo phrase (and a tail) through the preset at this place in the bank, its Mix
// replaced when given; the grains' random choices follow the seed.
// Further "Name=value" settings, as drissel-render's --set reads them, apply on top.
PresetRender renderPreset (int index, std::optional<float> mix, const juce::StringArray& settings, double phraseSeconds,
                           double tailSeconds, juce::int64 seed);
