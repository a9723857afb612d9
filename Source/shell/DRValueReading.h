#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// Typed text read back into a parameter's own units: the inverse of the value texts, so that
// what a parameter shows, typed in again, gives the same value. Each reader returns nothing for
// text it cannot read (not a number, or a unit of another parameter); the parameter then keeps
// its current value.

// "50%", "50 %" and "50" are 0.5.
std::optional<float> percentFromText (const juce::String& text);

// "250ms", "250 ms" and "250" are 250; "0.25 s" is 250 too.
std::optional<float> millisecondsFromText (const juce::String& text);

// Semitones, as the step labels show them ("+7", "7", "-12"): the "Pitch" value (-1..1) of the
// nearest step of the mode "Pitch Mode" holds now.
std::optional<float> pitchFromText (const juce::RangedAudioParameter& pitchMode, const juce::String& text);

// A whole number ("12"; "12.6" is 13).
std::optional<float> integerFromText (const juce::String& text);

// The index of a choice, its text compared ignoring case and surrounding spaces.
std::optional<float> choiceFromText (const juce::StringArray& choices, const juce::String& text);

// On ("on", "yes", "true", a number other than 0) or off ("off", "no", "false", 0).
std::optional<float> switchFromText (const juce::String& text);
