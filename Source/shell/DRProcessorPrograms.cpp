#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/DRPresetBank.h"
#include "shell/ParameterIDs.h"

// The factory bank as the host's program list. A host may choose a program from any thread,
// its audio thread included (the framework's program-change parameter reaches here from
// wherever the host sets it), so choosing one only stores numbers: each parameter's value, the
// engine's set-points and a flag. Telling the host, the tree and the editor takes locks and
// may allocate; that follows on the message thread, at once when the choice came from there.

int DRProcessor::getNumPrograms() { return numPresets; }
int DRProcessor::getCurrentProgram() { return currentProgram.load(); }

const juce::String DRProcessor::getProgramName (int index)
{
    return juce::isPositiveAndBelow (index, numPresets) ? juce::String (presetBank[index].name) : juce::String();
}

// The bank is fixed: a host's rename changes nothing.
void DRProcessor::changeProgramName (int, const juce::String&) {}

void DRProcessor::setCurrentProgram (int index)
{
    if (! juce::isPositiveAndBelow (index, numPresets))
        return;

    float values[numPresetValues];
    presetValues (presetBank[index], values);

    // Before the values, so that no block plays them with the old program's grains and room.
    engine->beginProgramChange();

    // The parameters are in host order, the order of the bank's values.
    const auto& all = getParameters();
    jassert (all.size() == numPresetValues);
    for (int i = 0; i < numPresetValues && i < all.size(); ++i)
    {
        auto& parameter = *static_cast<juce::RangedAudioParameter*> (all.getUnchecked (i));
        jassert (parameter.paramID == ParameterIDs::all[(size_t) i]->toString());
        parameter.setValue (parameter.convertTo0to1 (values[i]));
        parameterChanged (parameter.paramID, plainValueOf (parameter));
    }

    currentProgram.store (index);
    programValuesUnannounced.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        announceProgramValues();
}

// Hosts read the current program after they restore a state (the VST3 wrapper's controller does
// as it takes the component's state). Telling them of a change here as well would have the VST3
// wrapper ask its host for a restart later, which JUCE 7's own host runs after it may have
// deleted the instance.
void DRProcessor::restoreProgramIndex (int index)
{
    currentProgram.store (juce::isPositiveAndBelow (index, numPresets) ? index : 0);
}

void DRProcessor::announceProgramValues()
{
    if (! programValuesUnannounced.exchange (false))
        return;

    // Each listener reads the value the parameter holds now, which is newer than the program's
    // if the host has moved it since.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}
