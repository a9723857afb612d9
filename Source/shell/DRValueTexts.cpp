/*
 * Formats parameter values for display, rounding to whole numbers, and supplies the choice lists;
 * the pitch label depends on the current mode as well as on the value.
 */
#include "shell/DRValueTexts.h"
#include "shell/DRParameterValues.h"
#include "engine/DRPitchTables.h"

juce::String percentText (float value, int)
{
    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

juce::String millisecondsText (float value, int)
{
    return juce::String (juce::roundToInt (value)) + "ms";
}

juce::String pitchStepText (const juce::RangedAudioParameter& pitchMode, float value)
{
    // The mode picks both the label row and the step count, so one value can show different labels
    // in different modes.
    const int mode = juce::roundToInt (plainValueOf (pitchMode));
    const auto& labels = DRPitchTables::get().labels[(size_t) mode];
    return labels[(size_t) DRPitchTables::stepIndex (mode, DRPitchTables::positionOf (value))];
}

juce::StringArray pitchModeChoices() { return { "chromatic", "octaves", "fifths", "major", "minor" }; }
juce::StringArray pitchDirectionChoices() { return { "both", "left", "right" }; }
juce::StringArray shapeChoices()
{
    return { "rectangle", "no attack, exp decay", "smoothed triangle", "linear attack, no decay" };
}
