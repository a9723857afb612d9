#pragma once

#include "engine/DRPitchTables.h"
#include "engine/DRWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// A parameter's value in its own units (2 for "fifths", 250 for 250 ms), read and written the
// way the editor's gestures do: a write tells the host.
float plainValueOf (const juce::RangedAudioParameter& parameter);
void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue);

// The same, for the parameter with this ID in a processor's tree (which must have it).
void setPlainValue (juce::AudioProcessorValueTreeState& parameters, juce::StringRef parameterID, float plainValue);

// Moves a "Pitch" value (-1..1) onto the nearest step of the mode the "Pitch Mode" parameter holds.
double snapPitchToMode (const juce::RangedAudioParameter& pitchMode, double value);

// What the choices of "Shape" and "Pitch Direction" are to the engine, from a choice's index.
// An index beyond the shapes gives the nearest one; one beyond the directions gives none.
DRWindowShape windowShapeFromIndex (int index);
std::optional<DRPitchDirection> pitchDirectionFromIndex (int index);

// The window of the "Shape" choice with this index at the phase x, as the shape control draws it.
float windowValueOfChoice (float x, int shapeIndex);
