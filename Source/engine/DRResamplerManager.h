#pragma once

#include "engine/DRBandLimitedResampler.h"
#include "engine/DRHalfBandDecimator.h"
#include "engine/DRHalfBandInterpolator.h"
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

    // Groups an octave or more down render at half the output rate, where their resampler reads
    // twice the ratio, and are brought up together through one half-band interpolator: their
    // pitched-down sound fits below a quarter of the output rate, and a sharp kernel per sample
    // of half the rate costs half as much. An octave down exactly then needs no kernel at all.
    static bool rendersAtHalfRate (float ratio) { return ratio <= 0.5f; }

    DRResamplerManager();

    void prepare (double sampleRate, int blockSize);

    // The copy of the kernels' and the half-band filters' loops every group runs (see
    // DRBandLimitedResampler::useInstructionSet).
    void useInstructionSet (DRInstructionSet set);

    // Joins the group whose ratio is within 0.01, or opens a free group at that ratio.
    // Returns false when every group is taken by another ratio.
    bool addVoice (DRPlayhead* voice, float ratio);
    void removeVoice (DRPlayhead* voice);
    void releaseEmptyMixers();

    // Renders every active group and adds it onto grainBuffer.
    void render (juce::AudioBuffer<float>& grainBuffer, int numSamples);

private:
    friend class DRResamplerManagerProbe;

    // One group: its voices summed at the capture's rate, pulled through its resampler.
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
        // Pulls from the group itself, which passes the request on to the mixer.
        DRBandLimitedResampler resampler;
        bool renderedSilence = false; // the mixer's last render, told to the resampler

        JUCE_DECLARE_NON_COPYABLE (ResamplingMixer)
        std::vector<DRPlayhead*> voices;
        float ratio = 1.0f;
        bool halfRate = false; // renders at half the output rate, see rendersAtHalfRate
    };

    std::vector<std::unique_ptr<ResamplingMixer>> activeMixers;
    std::vector<std::unique_ptr<ResamplingMixer>> freeMixers;
    juce::AudioBuffer<float> mixBuffer;

    // A group that loses its last voice still holds the kernel's latency worth of its sound;
    // it is rendered when the group is released and played over the next blocks, so that the
    // end of the last grain is heard rather than cut.
    struct ReleasedTails
    {
        void prepare (int maxLength);
        void add (const juce::AudioBuffer<float>& tail, int length);
        // Adds the next numSamples of what is queued onto destination from startSample, and
        // returns whether there was anything.
        bool playOnto (juce::AudioBuffer<float>& destination, int startSample, int numSamples);

        juce::AudioBuffer<float> samples;
        int length = 0;
    };

    void releaseGroup (ResamplingMixer& group);
    void renderPart (juce::AudioBuffer<float>& grainBuffer, int start, int numSamples);
    void renderHalfRate (juce::AudioBuffer<float>& grainBuffer, int start, int numSamples);

    ReleasedTails releasedTails;            // at the output rate
    ReleasedTails releasedOversampledTails; // at twice the output rate, before the decimator
    ReleasedTails releasedHalfRateTails; // at half the output rate, before the interpolator
    juce::AudioBuffer<float> drainScratch;
    juce::HeapBlock<float> histories;

    // Groups pitching down add up at the output rate; those pitching up at twice the rate, and
    // are brought down together.
    juce::AudioBuffer<float> directSum, oversampledSum;
    // Once nothing more goes into a shared filter, it still plays out what it holds: for this
    // many samples of its input it keeps running on silence.
    struct PlayOut
    {
        // Whether the filter runs over the next count samples of its input, fed or not.
        bool runs (bool fed, int memoryLength, int count);
        int left = 0;
    };

    DRHalfBandDecimator decimator;
    PlayOut decimatorPlayOut;

    // The groups at half the rate add up there; each of their samples makes two of the output.
    // A block of odd length leaves the second of a pair for the next one: the pairs start at
    // even sample counts since prepare, whatever the blocks, so the output does not depend on
    // them, and a scheduling pass (every even number of samples) always falls between pairs.
    juce::AudioBuffer<float> halfRateSum, halfRateScratch, interpolated;
    DRHalfBandInterpolator interpolator;
    PlayOut interpolatorPlayOut;
    bool pairHalfPlayed = false;
    float pairRest[2] {};
};
