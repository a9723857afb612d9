/*
 * Converts parameters between the host's normalised 0 to 1 and their own units, and choice indices
 * into the engine's enumerations.
 */
#include "shell/DRParameterValues.h"
#include "engine/DRPitchTables.h"

float plainValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    // The conversion first limits the value to the parameter's range, so 2000 for "Size" is
    // written as 1000.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void setPlainValue (juce::AudioProcessorValueTreeState& parameters, juce::StringRef parameterID, float plainValue)
{
    auto* parameter = parameters.getParameter (parameterID);
    jassert (parameter != nullptr);
    if (parameter != nullptr)
        setPlainValue (*parameter, plainValue);
}

double snapPitchToMode (const juce::RangedAudioParameter& pitchMode, double value)
{
    return DRPitchTables::snapToStep (juce::roundToInt (plainValueOf (pitchMode)), value);
}

// Both enumerations list their values in the order of the parameters' choices.
DRWindowShape windowShapeFromIndex (int index)
{
    // The 3 is linearAttack, the last shape; a new shape needs a higher limit.
    return static_cast<DRWindowShape> (juce::jlimit (0, 3, index));
}

float windowValueOfChoice (float x, int shapeIndex)
{
    return windowValue (x, windowShapeFromIndex (shapeIndex));
}

std::optional<DRPitchDirection> pitchDirectionFromIndex (int index)
{
    // On an empty result DRProcessor::parameterChanged skips the setter, so the engine keeps its
    // direction.
    if (index < 0 || index > 2)
        return std::nullopt;
    return static_cast<DRPitchDirection> (index);
}
