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

// A transposition in semitones as musicians write it: "+7", "7", "-12", "12 st", "12st",
// "+12 semitones". Nothing for text that is not one.
std::optional<double> semitonesFromText (const juce::String& text);

// The step of the mode "Pitch Mode" holds now that lies nearest a transposition in semitones,
// snapped as a drag snaps (a tie goes to the upper step): its "Pitch" value (-1..1), its label,
// and whether the mode has exactly that transposition.
struct PitchStepReading
{
    float value;
    juce::String label;
    bool exact;
};
PitchStepReading nearestPitchStep (const juce::RangedAudioParameter& pitchMode, double semitones);

// Semitones, as the step labels show them ("+7", "7", "-12", "12 st"): the "Pitch" value (-1..1)
// of the nearest step of the mode "Pitch Mode" holds now.
std::optional<float> pitchFromText (const juce::RangedAudioParameter& pitchMode, const juce::String& text);

// A whole number ("12"; "12.6" is 13).
std::optional<float> integerFromText (const juce::String& text);

// The index of a choice, its text compared ignoring case and surrounding spaces.
std::optional<float> choiceFromText (const juce::StringArray& choices, const juce::String& text);

// On ("on", "yes", "true", a number other than 0) or off ("off", "no", "false", 0).
std::optional<float> switchFromText (const juce::String& text);
