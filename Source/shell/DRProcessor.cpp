#include "shell/DRProcessor.h"
#include "editor/DREditor.h"
#include "shell/ParameterIDs.h"
#include "shell/DRParameterValues.h"

#include <cmath>

DRProcessor::DRProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Drissel",
                  createParameterLayout (wrapperType == wrapperType_LV2 ? ParameterUnits::labelled : ParameterUnits::unlabelled)),
      engine (std::make_unique<DRGrainEngine>())
{
    // The engine starts at the parameters' defaults (both take them from DRDefaults), so nothing
    // is pushed here.
    for (const auto* id : ParameterIDs::all)
        parameters.addParameterListener (id->toString(), this);

    programAnnouncer.startTimerHz (30);
}

DRProcessor::~DRProcessor()
{
    programAnnouncer.stopTimer();
    engine.reset();
}

const juce::String DRProcessor::getName() const { return "Drissel"; }

void DRProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine->prepare (sampleRate, maximumExpectedSamplesPerBlock);
}

void DRProcessor::releaseResources() {}

void DRProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    engine->process (buffer);
}

// Called on the message thread while blocks run: the engine's figure reads only atomics.
double DRProcessor::getTailLengthSeconds() const
{
    return engine->tailSeconds();
}
bool DRProcessor::acceptsMidi() const { return false; }
bool DRProcessor::producesMidi() const { return false; }
bool DRProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* DRProcessor::createEditor()
{
    return new DREditor (*this);
}

bool DRProcessor::hasEditor() const { return true; }

bool DRProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void DRProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Compared as text: making a juce::Identifier would lock JUCE's shared string pool, and
    // this runs on the audio thread whenever the host automates.
    // A host may pass any number, NaN included; a set-point keeps its last good value rather
    // than carry a non-finite one into the feedback glide and the mixers.
    if (! std::isfinite (newValue))
        return;

    const juce::StringRef id (parameterID);
    auto& e = *engine;

    // The record-gain ramp and the renewal reset of "Freeze" follow on the audio thread.
    if (ParameterIDs::freeze == id)
        e.setFreeze (newValue > 0.5f);
    else if (ParameterIDs::reverse == id)
        e.setReverse (newValue > 0.5f);
    else if (ParameterIDs::grainCount == id)
        e.setGrainCount (juce::roundToInt (newValue));
    else if (ParameterIDs::size == id)
        e.setGrainSizeMs (newValue);
    else if (ParameterIDs::pitch == id)
        e.setPitch (newValue);
    else if (ParameterIDs::pitchMode == id)
        e.setPitchMode (juce::roundToInt (newValue));
    else if (ParameterIDs::pitchDirection == id)
    {
        if (const auto direction = pitchDirectionFromIndex (juce::roundToInt (newValue)))
            e.setPitchDirection (*direction);
    }
    else if (ParameterIDs::pitchRand == id)
        e.setPitchRandom (newValue);
    else if (ParameterIDs::shape == id)
        e.setShape (windowShapeFromIndex (juce::roundToInt (newValue)));
    else if (ParameterIDs::feedback == id)
        e.setFeedback (newValue);
    else if (ParameterIDs::space == id)
        e.setSpace (newValue);
    else if (ParameterIDs::mix == id)
        e.setMix (newValue);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DRProcessor();
}
