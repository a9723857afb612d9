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
    // region held, or adds it onto it, with no scratch buffer between.
    class Input
    {
    public:
        virtual ~Input() = default;
        virtual void writeBlock (const juce::AudioSourceChannelInfo& info) = 0;
        virtual void addBlock (const juce::AudioSourceChannelInfo& info) = 0;
    };

    DRVoiceMixer();

    // Adds an input (not owned); does nothing if it is already one.
    void addInput (Input* input);
    void removeInput (Input* input);
    void removeAllInputs();
    int getNumInputs() const { return (int) inputs.size(); }

    void render (const juce::AudioSourceChannelInfo& info);

private:
    std::vector<Input*> inputs;
};
