#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A parameter's value in its own units (2 for "fifths", 250 for 250 ms), read and written the
// way the editor's gestures do: a write tells the host.
float plainValueOf (const juce::RangedAudioParameter& parameter);
void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue);

// The same, for the parameter with this ID in a processor's tree (which must have it).
void setPlainValue (juce::AudioProcessorValueTreeState& parameters, juce::StringRef parameterID, float plainValue);

// Moves a "Pitch" value (-1..1) onto the nearest step of the mode the "Pitch Mode" parameter holds.
double snapPitchToMode (const juce::RangedAudioParameter& pitchMode, double value);
