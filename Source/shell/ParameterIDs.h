#pragma once

#include <juce_core/juce_core.h>

// One pooled Identifier per parameter: comparing an incoming ID against these is a pointer compare.
// Each string is also the name the host shows.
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
} // namespace ParameterIDs
