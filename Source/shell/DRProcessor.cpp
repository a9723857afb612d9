#include "shell/DRProcessor.h"
#include "editor/DREditor.h"
#include "shell/ParameterIDs.h"
#include "engine/DRTail.h"

#include <cmath>

DRProcessor::DRProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "Drissel",
                  createParameterLayout (wrapperType == wrapperType_LV2 ? ParameterUnits::labelled : ParameterUnits::unlabelled)),
      engine (std::make_unique<DRGrainEngine>())
{
    // The engine's initial set-points already equal the parameter defaults, so nothing is pushed here.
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
double DRProcessor::getTailLengthSeconds() const { return tailSeconds (*engine); }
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

    if (ParameterIDs::freeze == id)
    {
        // The record-gain ramp and the renewal reset follow on the audio thread.
        e.capture.frozen = newValue > 0.5f;
    }
    else if (ParameterIDs::reverse == id)        e.reverse = newValue > 0.5f;
    else if (ParameterIDs::grainCount == id)     e.grainCount = juce::roundToInt (newValue);
    else if (ParameterIDs::size == id)           e.grainSizeMs = newValue;
    else if (ParameterIDs::pitch == id)          e.pitch = (newValue + 1.0f) * 0.5f;
    else if (ParameterIDs::pitchMode == id)      e.pitchMode = juce::roundToInt (newValue);
    else if (ParameterIDs::pitchDirection == id)
    {
        switch (juce::roundToInt (newValue))
        {
            case 0: e.pitchDirection = 0; break;
            case 1: e.pitchDirection = -1; break;
            case 2: e.pitchDirection = 1; break;
            default: break;
        }
    }
    else if (ParameterIDs::pitchRand == id)      e.pitchRandom = newValue;
    else if (ParameterIDs::shape == id)          e.shape = juce::roundToInt (newValue);
    else if (ParameterIDs::feedback == id)       e.feedback = newValue;
    else if (ParameterIDs::space == id)          e.spaceProportion = juce::jlimit (0.0f, 1.0f, newValue);
    else if (ParameterIDs::mix == id)            e.mixProportion = juce::jlimit (0.0f, 1.0f, newValue);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new DRProcessor();
}
