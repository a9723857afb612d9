#pragma once

#include <juce_core/juce_core.h>

#include <array>

// The twelve parameter IDs; each string is also the name the host shows. The processor compares
// an incoming ID against them as text (see DRProcessor::parameterChanged), which needs no lock
// on the audio thread; the editor looks its parameters up by them.
namespace ParameterIDs
{
inline const juce::Identifier freeze { "Freeze" };
inline const juce::Identifier reverse { "Reverse" };
inline const juce::Identifier grainCount { "Grain Count" };
inline const juce::Identifier size { "Size" };
inline const juce::Identifier pitchMode { "Pitch Mode" };
inline const juce::Identifier pitch { "Pitch" };
inline const juce::Identifier pitchDirection { "Pitch Direction" };
inline const juce::Identifier pitchRand { "Pitch Rand" };
inline const juce::Identifier shape { "Shape" };
inline const juce::Identifier feedback { "Feedback" };
inline const juce::Identifier space { "Space" };
inline const juce::Identifier mix { "Mix" };

// All twelve in host order, for whatever treats every parameter alike.
inline const std::array<const juce::Identifier*, 12> all {
    &freeze, &reverse, &grainCount, &size, &pitchMode, &pitch,
    &pitchDirection, &pitchRand, &shape, &feedback, &space, &mix
};
} // namespace ParameterIDs
