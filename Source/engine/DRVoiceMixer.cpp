#include "engine/DRVoiceMixer.h"

#include <algorithm>
#include <iterator>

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
    const auto isInput = [input] (const Input& i) { return i.source == input; };

    if (input == nullptr || std::any_of (inputs.begin(), inputs.end(), isInput))
        return;

    // Growing past the reserved capacity would allocate on the audio thread.
    if (inputs.size() >= (size_t) maxInputs)
    {
        jassertfalse;
        return;
    }

    if (currentSampleRate > 0.0)
        input->prepareToPlay (bufferSizeExpected, currentSampleRate);

    auto* adder = dynamic_cast<AddingSource*> (input);
    inputs.push_back ({ input, adder });

    // Only sources that cannot add themselves need the scratch buffer. Voices all add
    // themselves, so the buffer never grows on the audio thread, where voices join.
    if (adder == nullptr && ++plainInputs == 1)
        sizeScratchBuffer();
}

void DRVoiceMixer::removeInputSource (juce::AudioSource* input)
{
    const auto found = std::find_if (inputs.begin(), inputs.end(), [input] (const Input& i) { return i.source == input; });

    if (input == nullptr || found == inputs.end())
        return;

    if (found->adder == nullptr)
        --plainInputs;

    inputs.erase (found);
    input->releaseResources();
}

void DRVoiceMixer::removeAllInputs()
{
    // The inputs are not owned, and clear() keeps the reserved capacity.
    inputs.clear();
    plainInputs = 0;
}

void DRVoiceMixer::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    currentSampleRate = sampleRate;
    bufferSizeExpected = samplesPerBlockExpected;
    sizeScratchBuffer();

    for (auto& input : inputs)
        input.source->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void DRVoiceMixer::sizeScratchBuffer()
{
    if (plainInputs > 0 && currentSampleRate > 0.0)
        tempBuffer.setSize (2, bufferSizeExpected + headroomSamples, false, false, true);
}

void DRVoiceMixer::releaseResources()
{
    for (auto& input : inputs)
        input.source->releaseResources();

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

    // The first input writes the region in place of what it held, which saves clearing it
    // first: with a group per ratio, most groups hold a voice or two, and clearing cost about
    // as much as rendering the voice.
    inputs.front().source->getNextAudioBlock (info);

    const int numChannels = info.buffer->getNumChannels();

    // Only the requested length is used: the storage from prepareToPlay stays in place as long
    // as requests are no longer than the expected block plus headroom.
    if (plainInputs > 0)
        tempBuffer.setSize (juce::jmax (1, numChannels), info.numSamples, false, false, true);

    const juce::AudioSourceChannelInfo tempInfo (&tempBuffer, 0, info.numSamples);

    for (auto input = std::next (inputs.begin()); input != inputs.end(); ++input)
    {
        if (input->adder != nullptr)
        {
            input->adder->addNextAudioBlock (info);
            continue;
        }

        input->source->getNextAudioBlock (tempInfo);

        for (int channel = 0; channel < numChannels; ++channel)
            info.buffer->addFrom (channel, info.startSample, tempBuffer, channel, 0, info.numSamples);
    }
}
