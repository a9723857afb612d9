#pragma once

#include <juce_core/juce_core.h>

// Numbers in a saved state's text read as the framework reads them, but for the texts on which
// its readers overflow a signed integer (undefined behaviour, and in practice any value): a
// leading number of more digits than the type holds, or an exponent of more digits than an int.
// Those are taken to the nearest value the reader can give.
namespace DRStateNumbers
{
// String::getIntValue and getLargeIntValue: the leading decimal number, 0 if there is none.
int leadingInt (const juce::String& text);
juce::int64 leadingInt64 (const juce::String& text);

// The text as String::getDoubleValue reads it, or, where that would overflow its exponent, the
// same number as the C library reads it (0 or an infinity).
double number (const juce::String& text);

// Whether number() differs from the framework's reader for this text.
bool frameworkOverflowsOn (const juce::String& text);
} // namespace DRStateNumbers
