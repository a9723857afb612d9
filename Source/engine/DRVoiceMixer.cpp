#include "engine/DRVoiceMixer.h"

#include <algorithm>
#include <iterator>

// Every call comes from the audio thread (the engine's scheduling pass and the group renders
// that follow it in the same process call), so unlike juce::MixerAudioSource there is no lock.

DRVoiceMixer::DRVoiceMixer()
{
    inputs.reserve (maxInputs);
}

void DRVoiceMixer::addInput (Input* input)
{
    if (input == nullptr || std::find (inputs.begin(), inputs.end(), input) != inputs.end())
        return;

    // Growing past the reserved capacity would allocate on the audio thread.
    if (inputs.size() >= (size_t) maxInputs)
    {
        jassertfalse;
        return;
    }

    inputs.push_back (input);
}

void DRVoiceMixer::removeInput (Input* input)
{
    inputs.erase (std::remove (inputs.begin(), inputs.end(), input), inputs.end());
}

void DRVoiceMixer::removeAllInputs()
{
    // The inputs are not owned, and clear() keeps the reserved capacity.
    inputs.clear();
}

bool DRVoiceMixer::render (const juce::AudioSourceChannelInfo& info)
{
    if (inputs.empty())
    {
        info.clearActiveBufferRegion();
        return false;
    }

    // The first input writes the region in place of what it held, which saves clearing it
    // first: with a group per ratio, most groups hold a voice or two, and clearing cost about
    // as much as rendering the voice.
    bool sounded = inputs.front()->writeBlock (info);

    for (auto input = std::next (inputs.begin()); input != inputs.end(); ++input)
        sounded = (*input)->addBlock (info) || sounded;

    return sounded;
}
