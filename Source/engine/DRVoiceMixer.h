#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Sums a set of voices, like juce::MixerAudioSource, but with its input list and scratch
// buffer sized once in prepareToPlay, so that adding, removing and rendering never allocate.
class DRVoiceMixer : public juce::AudioSource
{
public:
    static constexpr int maxInputs = 128;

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
    std::vector<juce::AudioSource*> inputs;
    juce::AudioBuffer<float> tempBuffer;
    double currentSampleRate = 0.0;
    int bufferSizeExpected = 0;
};
