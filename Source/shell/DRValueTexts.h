#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Value texts and choice lists of the parameters, shared by the parameter layout and the editor.
juce::String percentText (float value, int maximumLength = 0);
juce::String millisecondsText (float value, int maximumLength = 0);

// The label of the step that a "Pitch" value (-1..1) selects in the mode "Pitch Mode" holds now.
juce::String pitchStepText (const juce::RangedAudioParameter& pitchMode, float value);

juce::StringArray pitchModeChoices();
juce::StringArray pitchDirectionChoices();
juce::StringArray shapeChoices();
