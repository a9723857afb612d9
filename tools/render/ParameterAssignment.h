#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <variant>

namespace render
{
// One parameter value, already checked against the parameter it names.
struct ParameterAssignment
{
    juce::RangedAudioParameter* parameter = nullptr;
    float normalisedValue = 0.0f;
    juce::String note; // what the user should know about how the text was read, if anything

    void apply() const { parameter->setValueNotifyingHost (normalisedValue); }
};

// Reads "Name=value", the name being a parameter's ID or name (any letter case) and the value
// in that parameter's own terms: a number in its units (a trailing "%" on a parameter that runs
// from 0 to 1 means percent; the unit its value text shows, such as "ms", may follow the number),
// a choice by its text or index, a switch by on/off, true/false or 1/0. "Pitch" also takes a
// step in semitones ("+12", "-7", "12 st") of the mode "Pitch Mode" holds at the time; a number
// from -1 to 1 without "st" is the control's own value, as before.
// The result is either the assignment or a message that says what would have been accepted.
std::variant<ParameterAssignment, juce::String> parseAssignment (juce::AudioProcessor& processor,
                                                                 const juce::String& nameEqualsValue);

// What a parameter accepts, in the words of the help text and of the error messages.
juce::String describeAcceptedValues (const juce::RangedAudioParameter& parameter);

// The parameter whose ID or name matches, ignoring letter case, or nullptr.
juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);
} // namespace render
