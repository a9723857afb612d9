#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace render
{
// The peak the demo phrase is scaled to: -6 dBFS leaves room for what the effect adds.
inline constexpr float demoPeakDecibels = -6.0f;

// A short stereo phrase made in code, so the renderer runs without any files: plucked tones of
// a small melody over a soft chord progression, the same every time.
juce::AudioBuffer<float> makeDemoPhrase (double sampleRate, double seconds);
} // namespace render
