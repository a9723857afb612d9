#pragma once

#include "engine/DRInstructionSet.h"
#include "engine/DRResamplerKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

// Resamples a stereo source by a fixed ratio (input samples read per output sample) through a
// polyphase windowed-sinc kernel. Pitching down, its output is final: flat to 0.4 and at least
// 70 dB down from 0.55 of the input's rate, so no image is left. Pitching up, it renders at twice
// the output rate (getOversampling() is 2), keeping only what would fold into the band away;
// the output then goes through a DRHalfBandDecimator, which several resamplers can share.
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
    // The same in memory the caller keeps: historySizeFor (...) floats for each channel.
    void prepare (int maxOutputBlock, double maxRatio, float* left, float* right);
    static int historySizeFor (int maxOutputBlock, double maxRatio);

    // Forgets the history and takes the kernel for the ratio.
    void setRatio (double newRatio);
    double getRatio() const { return ratio; }
    // Samples it renders per sample of the output rate: 1, or 2 for ratios above 1.
    int getOversampling() const { return oversampling; }
    void flush();

    // Renders numSamples samples of the output rate, numSamples * getOversampling() samples at
    // its own, into channels 0 and 1 of out from startSample; with addOnto, adds them onto what
    // is there (not when the ratio is 1: the source then writes the output itself).
    void process (juce::AudioSource& source, juce::AudioBuffer<float>& out, int startSample, int numSamples,
                  bool addOnto = false);

    // Renders what the history still holds, as if the source had gone silent, into left and
    // right (at most maxSamples, at its own rate), flushes, and returns how many it wrote.
    int drain (float* left, float* right, int maxSamples);

    // The copy of its kernels' loops it runs: the processor's best unless told otherwise (only
    // a set the processor runs). The copies give the same outputs but for rounding.
    void useInstructionSet (DRInstructionSet set);

    // Where the source says whether the block it last rendered was exact silence (the flag lives
    // as long as the resampler uses it). Without one, every block counts as sounding.
    void takeSilenceFrom (const bool* sourceWasSilent) { silenceOfSource = sourceWasSilent; }

    // The most input samples one call pulls from the source at once.
    int getMaxPull() const { return maxPull; }

    // The longest drain, at its own rate: a kernel's span at the lowest ratio that the pitch
    // tables hold.
    static int maxDrainLength();

private:
    bool passesThrough() const { return ratio == 1.0; }
    int inputNeededFor (int numOutputs) const;
    void pull (juce::AudioSource* source, int count);
    void renderOutputs (float* left, float* right, int numOutputs, bool adding);
    // One past the last sample of history[from, to) that is not exact silence, in either
    // channel; where there is none, where the silence already began.
    int soundingEnd (int from, int to) const;
    // How many of the next numOutputs outputs read anything before the silence.
    int soundingOutputsOf (int numOutputs) const;
    // Outputs that read nothing but silence: zeros, written or added, and the walk moved on.
    void skipSilentOutputs (float* left, float* right, int numOutputs, bool adding);
    void discardConsumedInput();

    const DRResamplerKernels& kernels;
    DRInstructionSet instructionSet = bestInstructionSet();
    // The fraction's top bits pick a phase; the rest, times phaseWeightScale, weigh the next one.
    int phaseShift = 0;
    float phaseWeightScale = 0.0f;
    const DRResamplerKernel* kernel = nullptr;
    double ratio = 1.0;
    int oversampling = 1;
    int ratioWhole = 1;
    uint32_t stepFraction = 0; // the rest of the step, in 2^-32 input samples

    juce::AudioBuffer<float> ownHistory, history; // history refers to its own or the caller's memory
    int historyLength = 0; // samples held
    bool historyCleared = false;
    int firstTap = 0;      // where the next output's taps start
    uint32_t fraction = 0; // where between two input samples the next output falls, in 2^-32
    int realInputEnd = 0;  // one past the last sample that came from the source
    int silentFrom = 0; // where the history's last run of exact zeros starts
    const bool* silenceOfSource = nullptr;
    int maxPull = 0;
};
