#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Sums a set of voices into the region it is asked for, with its input list sized once, so
// that adding, removing and rendering never allocate.
class DRVoiceMixer
{
public:
    static constexpr int maxInputs = 128;

    // What the mixer sums: something that writes its block into a region in place of what the
    // region held, or adds it onto it, with no scratch buffer between. Both return false only
    // where the block was exact silence (so that writing left zeros, adding left the region as
    // it was); true is always safe.
    class Input
    {
    public:
        virtual ~Input() = default;
        virtual bool writeBlock (const juce::AudioSourceChannelInfo& info) = 0;
        virtual bool addBlock (const juce::AudioSourceChannelInfo& info) = 0;
    };

    DRVoiceMixer();

    // Adds an input (not owned); does nothing if it is already one.
    void addInput (Input* input);
    void removeInput (Input* input);
    void removeAllInputs();
    int getNumInputs() const { return (int) inputs.size(); }

    // Returns false where every input was silent: the region then holds exact zeros.
    bool render (const juce::AudioSourceChannelInfo& info);

private:
    std::vector<Input*> inputs;
};
