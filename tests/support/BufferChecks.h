#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// True when every sample of every channel is a finite number.
bool allFinite (const juce::AudioBuffer<float>& buffer);
