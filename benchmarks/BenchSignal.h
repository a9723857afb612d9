#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A stereo input with the texture grains are usually fed: plucked chord tones with overtones
// over a faint noise floor. Seeded, so every run measures the same audio.
juce::AudioBuffer<float> makeBenchSignal (double sampleRate, int numSamples);
