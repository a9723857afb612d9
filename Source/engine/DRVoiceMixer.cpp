#include "engine/DRVoiceMixer.h"

#include <algorithm>

// Every call comes from the audio thread (the engine's scheduling pass and the group renders
// that follow it in the same process call), so unlike juce::MixerAudioSource there is no lock.

namespace
{
// Resamplers ask for a few samples more than their expected block to keep their interpolation
// fed; the scratch buffer is sized with room for that so that it never has to grow.
constexpr int headroomSamples = 32;
} // namespace

DRVoiceMixer::DRVoiceMixer()
{
    inputs.reserve (maxInputs);
}

void DRVoiceMixer::addInputSource (juce::AudioSource* input)
{
    if (input == nullptr || std::find (inputs.begin(), inputs.end(), input) != inputs.end())
        return;

    // Growing past the reserved capacity would allocate on the audio thread.
    if (inputs.size() >= (size_t) maxInputs)
    {
        jassertfalse;
        return;
    }

    if (currentSampleRate > 0.0)
        input->prepareToPlay (bufferSizeExpected, currentSampleRate);

    inputs.push_back (input);
}

void DRVoiceMixer::removeInputSource (juce::AudioSource* input)
{
    const auto found = std::find (inputs.begin(), inputs.end(), input);

    if (input == nullptr || found == inputs.end())
        return;

    inputs.erase (found);
    input->releaseResources();
}

void DRVoiceMixer::removeAllInputs()
{
    // The inputs are not owned, and clear() keeps the reserved capacity.
    inputs.clear();
}

void DRVoiceMixer::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    tempBuffer.setSize (2, samplesPerBlockExpected + headroomSamples, false, false, true);

    currentSampleRate = sampleRate;
    bufferSizeExpected = samplesPerBlockExpected;

    for (auto* input : inputs)
        input->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void DRVoiceMixer::releaseResources()
{
    for (auto* input : inputs)
        input->releaseResources();

    tempBuffer.setSize (2, 0);

    currentSampleRate = 0.0;
    bufferSizeExpected = 0;
}

void DRVoiceMixer::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (inputs.empty())
    {
        info.clearActiveBufferRegion();
        return;
    }

    inputs.front()->getNextAudioBlock (info);

    if (inputs.size() == 1)
        return;

    // Only the requested length is used: the storage from prepareToPlay stays in place as long
    // as requests are no longer than the expected block plus headroom.
    const int numChannels = info.buffer->getNumChannels();
    tempBuffer.setSize (juce::jmax (1, numChannels), info.numSamples, false, false, true);

    const juce::AudioSourceChannelInfo tempInfo (&tempBuffer, 0, info.numSamples);

    for (size_t i = 1; i < inputs.size(); ++i)
    {
        inputs[i]->getNextAudioBlock (tempInfo);

        for (int channel = 0; channel < numChannels; ++channel)
            info.buffer->addFrom (channel, info.startSample, tempBuffer, channel, 0, info.numSamples);
    }
}
