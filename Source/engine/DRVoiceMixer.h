#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Sums a set of voices, like juce::MixerAudioSource, but with its input list sized once, so
// that adding, removing and rendering never allocate.
class DRVoiceMixer : public juce::AudioSource
{
public:
    static constexpr int maxInputs = 128;

    // A source that can add its block onto what the buffer already holds. The mixer lets such
    // sources add straight into the region it was asked for, with no scratch buffer between.
    class AddingSource
    {
    public:
        virtual ~AddingSource() = default;
        virtual void addNextAudioBlock (const juce::AudioSourceChannelInfo& info) = 0;
    };

    DRVoiceMixer();

    // Adds a source (not owned); does nothing if it is already an input.
    void addInputSource (juce::AudioSource* input);
    void removeInputSource (juce::AudioSource* input);
    void removeAllInputs();
    int getNumInputs() const { return (int) inputs.size(); }

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

private:
    struct Input
    {
        juce::AudioSource* source;
        AddingSource* adder; // the same object when it can add itself, else nullptr
    };

    void sizeScratchBuffer();

    std::vector<Input> inputs;
    int plainInputs = 0;
    juce::AudioBuffer<float> tempBuffer;
    double currentSampleRate = 0.0;
    int bufferSizeExpected = 0;
};
