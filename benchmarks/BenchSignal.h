#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A stereo input with the texture grains are usually fed: plucked chord tones with overtones
// over a faint noise floor. Seeded, so every run measures the same audio.
// The signal repeats after this long, so a loop of this length has no seam.
constexpr double benchSignalCycleSeconds = 1.5;

juce::AudioBuffer<float> makeBenchSignal (double sampleRate, int numSamples);
