#pragma once

#include "engine/DRVoiceMixer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

class DRPlayhead;

// A fixed pool of resampling groups: all voices of one playback ratio are summed and resampled
// together, so transposition costs one resampler per distinct ratio rather than one per grain.
class DRResamplerManager
{
public:
    static constexpr int numGroups = 96;
    // The largest ratio of the pitch tables; groups are prepared for it so none ever regrows.
    static constexpr float maximumRatio = 4.0f;

    class ResamplingMixer : public juce::AudioSource
    {
    public:
        ResamplingMixer();

        void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
        void releaseResources() override;
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

        void attach (DRPlayhead* voice);
        void detach (DRPlayhead* voice);

        DRVoiceMixer mixer;
        juce::ResamplingAudioSource resampler { this, false, 2 };
        std::vector<DRPlayhead*> voices;
        float ratio = 1.0f;
    };

    DRResamplerManager();

    void prepare (double sampleRate, int blockSize);

    // Joins the group whose ratio is within 0.01, or opens a free group at that ratio.
    // Returns false when every group is taken by another ratio.
    bool addVoice (DRPlayhead* voice, float ratio);
    void removeVoice (DRPlayhead* voice);
    void releaseEmptyMixers();

    // Renders every active group and adds it onto grainBuffer.
    void render (juce::AudioBuffer<float>& grainBuffer, int numSamples);

    std::vector<std::unique_ptr<ResamplingMixer>> activeMixers;
    std::vector<std::unique_ptr<ResamplingMixer>> freeMixers;
    juce::AudioBuffer<float> mixBuffer;
};
