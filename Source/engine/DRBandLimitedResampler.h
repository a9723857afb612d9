#pragma once

#include "engine/DRResamplerKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Resamples a stereo source by a fixed ratio (input samples read per output sample) through a
// polyphase windowed-sinc kernel: flat to 0.4 and at least 70 dB down from 0.55 of the lower of
// the two rates, so transposing neither aliases nor leaves images.
//
// It pulls from its source exactly the input its outputs need, keeps the kernel's span of input
// as history between calls, and never allocates after prepare. Its output is the same whatever
// the lengths of the blocks it is asked for. Ratio 1 passes the source through untouched.
class DRBandLimitedResampler
{
public:
    DRBandLimitedResampler();

    // Sizes the history for blocks of up to maxOutputBlock samples at ratios up to maxRatio.
    void prepare (int maxOutputBlock, double maxRatio);

    // Forgets the history and takes the kernel for the ratio.
    void setRatio (double newRatio);
    double getRatio() const { return ratio; }
    void flush();

    // Renders numSamples samples into channels 0 and 1 of out from startSample.
    void process (juce::AudioSource& source, juce::AudioBuffer<float>& out, int startSample, int numSamples);

    // Renders what the history still holds, as if the source had gone silent, into left and
    // right (at most maxSamples), flushes, and returns how many samples it wrote.
    int drain (float* left, float* right, int maxSamples);

    // The most input samples one call pulls from the source at once.
    int getMaxPull() const { return maxPull; }

    // How many output samples an input sample takes to reach the middle of the kernel.
    double getLatencyInOutputSamples() const;

    // The longest drain: the kernel's span at the lowest ratio that the pitch tables hold.
    static int maxDrainLength();

private:
    bool passesThrough() const { return ratio == 1.0; }
    int inputNeededFor (int numOutputs) const;
    void pull (juce::AudioSource* source, int count);
    void renderOutputs (float* left, float* right, int numOutputs);
    void discardConsumedInput();

    const DRResamplerKernels& kernels;
    const DRResamplerKernel* kernel = nullptr;
    double ratio = 1.0;
    int ratioWhole = 1;
    double ratioFraction = 0.0;

    juce::AudioBuffer<float> history;
    int historyLength = 0; // samples held
    int firstTap = 0;      // where the next output's taps start
    double fraction = 0.0; // where between two input samples the next output falls
    int realInputEnd = 0;  // one past the last sample that came from the source
    int maxPull = 0;
};
