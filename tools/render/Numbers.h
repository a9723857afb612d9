#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace render
{
// The whole text as one finite decimal number, or nothing. juce::String::getDoubleValue reads
// "12abc" as 12 and "abc" as 0, which would turn typing mistakes into silent values.
std::optional<double> parseStrictNumber (const juce::String& text);

// As parseStrictNumber, and the number must be a whole one.
std::optional<int> parseStrictInteger (const juce::String& text);

// A number as a person would type it: no trailing zeros, no exponent ("30", "0.35").
juce::String formatNumber (double value);

// A length in seconds to the millisecond, as formatNumber writes it ("6.26", "0.75", "8").
juce::String formatSeconds (double seconds);
} // namespace render
