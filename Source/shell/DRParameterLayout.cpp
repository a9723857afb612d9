/*
 * Builds the parameter set the host automates and the value tree stores. Small factories pair each
 * parameter with a function that reads typed text back into a value, and the float parameters also
 * get one that writes their text. createParameterLayout then adds them one after another with
 * defaults from DRDefaults. That order is the one presetValues fills its array in, so a change to
 * either must be made in both.
 */
#include "shell/DRProcessor.h"
#include "engine/DRDefaults.h"
#include "shell/ParameterIDs.h"
#include "shell/DRTextParameter.h"
#include "shell/DRValueReading.h"
#include "shell/DRValueTexts.h"

namespace
{
using FloatParameter = DRTextParameter<juce::AudioParameterFloat>;
using ChoiceParameter = DRTextParameter<juce::AudioParameterChoice>;
using SwitchParameter = DRTextParameter<juce::AudioParameterBool>;
using IntParameter = DRTextParameter<juce::AudioParameterInt>;
using ParameterUnits = DRProcessor::ParameterUnits;

juce::String unitLabel (ParameterUnits units, const char* unit)
{
    return units == ParameterUnits::labelled ? unit : "";
}

// The 1 is JUCE's version hint, which orders parameters for Audio Unit hosts; the ID text itself
// is what saved states are matched by.
juce::ParameterID versioned (const juce::Identifier& id)
{
    return { id.toString(), 1 };
}

juce::AudioParameterFloatAttributes withText (std::function<juce::String (float, int)> toText, const juce::String& unit = {})
{
    return juce::AudioParameterFloatAttributes().withStringFromValueFunction (std::move (toText)).withLabel (unit);
}

// The value stays in 0 to 1, as the engine's setters receive it; only the texts and the label deal
// in percent.
std::unique_ptr<FloatParameter> unitParameter (const juce::Identifier& id, float defaultValue, ParameterUnits units)
{
    return std::make_unique<FloatParameter> (percentFromText, versioned (id), id.toString(),
                                             juce::NormalisableRange<float> (0.0f, 1.0f), defaultValue,
                                             withText (percentText, unitLabel (units, "%")));
}

std::unique_ptr<ChoiceParameter> choiceParameter (const juce::Identifier& id, const juce::StringArray& choices,
                                                  int defaultIndex)
{
    // The lambda copies the choices because it lives as long as the parameter, well after the
    // caller's temporary array is gone.
    return std::make_unique<ChoiceParameter> ([choices] (const juce::String& text) { return choiceFromText (choices, text); },
                                              versioned (id), id.toString(), choices, defaultIndex);
}

std::unique_ptr<SwitchParameter> switchParameter (const juce::Identifier& id, bool defaultValue)
{
    return std::make_unique<SwitchParameter> (switchFromText, versioned (id), id.toString(), defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout DRProcessor::createParameterLayout (ParameterUnits units)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (switchParameter (ParameterIDs::freeze, DRDefaults::freeze));
    layout.add (switchParameter (ParameterIDs::reverse, DRDefaults::reverse));
    layout.add (std::make_unique<IntParameter> (integerFromText, versioned (ParameterIDs::grainCount), "Grain Count", 0,
                                                DRGrainEngine::maxGrains, DRDefaults::grainCount));

    juce::NormalisableRange<float> sizeRange (30.0f, 1000.0f);
    // Skews the range so that the control's midpoint, 0.5, gives 250 ms; unskewed it would give
    // 515 ms.
    sizeRange.setSkewForCentre (250.0f);
    layout.add (std::make_unique<FloatParameter> (millisecondsFromText, versioned (ParameterIDs::size), "Size",
                                                  sizeRange, DRDefaults::sizeMs,
                                                  withText (millisecondsText, unitLabel (units, "ms"))));

    // "Pitch" reads its step label through the mode parameter, so the mode must exist first.
    auto pitchMode = choiceParameter (ParameterIDs::pitchMode, pitchModeChoices(), DRDefaults::pitchMode);
    // Taken before the move empties pitchMode. The parameter object keeps its address when the
    // layout takes ownership, so the pointer captured by both pitch lambdas stays good.
    const juce::RangedAudioParameter* modeParameter = pitchMode.get();
    layout.add (std::move (pitchMode));

    // The range has no interval, since the step width depends on the mode: 1/2 for octaves, 1/3
    // for fifths. Values between steps can therefore be stored.
    layout.add (std::make_unique<FloatParameter> (
        [modeParameter] (const juce::String& text) { return pitchFromText (*modeParameter, text); },
        versioned (ParameterIDs::pitch), "Pitch", juce::NormalisableRange<float> (-1.0f, 1.0f), DRDefaults::pitch,
        withText ([modeParameter] (float value, int) { return pitchStepText (*modeParameter, value); })));

    layout.add (
        choiceParameter (ParameterIDs::pitchDirection, pitchDirectionChoices(), (int) DRDefaults::pitchDirection));
    layout.add (unitParameter (ParameterIDs::pitchRand, DRDefaults::pitchRandom, units));
    layout.add (choiceParameter (ParameterIDs::shape, shapeChoices(), (int) DRDefaults::shape));
    layout.add (unitParameter (ParameterIDs::feedback, DRDefaults::feedback, units));
    layout.add (unitParameter (ParameterIDs::space, DRDefaults::space, units));
    layout.add (unitParameter (ParameterIDs::mix, DRDefaults::mix, units));

    return layout;
}
