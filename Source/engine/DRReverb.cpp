#include "engine/DRReverb.h"

namespace
{
// Delays in samples at 44.1 kHz; the right side's are longer by the stereo spread.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr double smoothingSeconds = 0.01;

bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }

// The next count values of a smoothed value: filled with its target when it stands still.
void nextValues (juce::SmoothedValue<float>& value, float* out, int count)
{
    if (! value.isSmoothing())
    {
        juce::FloatVectorOperations::fill (out, value.getTargetValue(), count);
        return;
    }

    for (int i = 0; i < count; ++i)
        out[i] = value.getNextValue();
}
} // namespace

DRReverb::DRReverb()
{
    setParameters ({});
    prepare (44100.0);
}

void DRReverb::setParameters (const juce::Reverb::Parameters& p)
{
    parameters = p;
    const float wet = p.wetLevel * 3.0f;
    dryGain.setTargetValue (p.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + p.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - p.width));

    const bool frozen = isFrozen (p.freezeMode);
    inputGain = frozen ? 0.0f : 0.015f;
    damping.setTargetValue (frozen ? 0.0f : p.damping * 0.4f);
    feedback.setTargetValue (frozen ? 1.0f : p.roomSize * 0.28f + 0.7f);
}

void DRReverb::prepare (double sampleRate)
{
    const int rate = (int) sampleRate;
    const auto scaled = [rate] (int tuning) { return (rate * tuning) / 44100; };

    size_t total = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (int j = 0; j < numCombs; ++j)
            total += (size_t) scaled (combTunings[j] + side * stereoSpread);
        for (int j = 0; j < numAllPasses; ++j)
            total += (size_t) scaled (allPassTunings[j] + side * stereoSpread);
    }

    storage.assign (total, 0.0f);
    float* next = storage.data();

    const auto place = [&next] (Delay& delay, int length)
    {
        delay = { next, length, 0 };
        next += length;
    };

    for (int side = 0; side < 2; ++side)
    {
        for (int j = 0; j < numCombs; ++j)
            place (combs[(size_t) side][(size_t) j], scaled (combTunings[j] + side * stereoSpread));
        for (int j = 0; j < numAllPasses; ++j)
            place (allPasses[(size_t) side][(size_t) j], scaled (allPassTunings[j] + side * stereoSpread));
    }

    for (auto& side : combMemory)
        side.fill (0.0f);

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothingSeconds);
}

void DRReverb::reset()
{
    std::fill (storage.begin(), storage.end(), 0.0f);

    for (auto& side : combMemory)
        side.fill (0.0f);
}

// A piece may not run past the end of any delay. Since it starts within every delay, it is then
// no longer than the shortest one, so everything a piece reads was written before it.
int DRReverb::samplesToNextWrap (int limit) const
{
    for (int side = 0; side < 2; ++side)
    {
        for (const auto& delay : combs[(size_t) side])
            limit = juce::jmin (limit, delay.length - delay.index);
        for (const auto& delay : allPasses[(size_t) side])
            limit = juce::jmin (limit, delay.length - delay.index);
    }
    return limit;
}

void DRReverb::runCombs (int channel, const float* input, const float* damp, const float* feedbackLevel, float* sum, int count)
{
    auto& delays = combs[(size_t) channel];
    auto& memory = combMemory[(size_t) channel];

    float* samples[numCombs];
    float last[numCombs];
    for (int j = 0; j < numCombs; ++j)
    {
        samples[j] = delays[(size_t) j].samples + delays[(size_t) j].index;
        last[j] = memory[(size_t) j];
    }

    // The eight combs advance together, so their feedback chains overlap in time.
    for (int i = 0; i < count; ++i)
    {
        float out = 0.0f;
        const float keep = damp[i];
        const float pass = 1.0f - keep;

        for (int j = 0; j < numCombs; ++j)
        {
            const float delayed = samples[j][i];
            float filtered = (delayed * pass) + (last[j] * keep);
            JUCE_UNDENORMALISE (filtered);
            last[j] = filtered;

            float written = input[i] + (filtered * feedbackLevel[i]);
            JUCE_UNDENORMALISE (written);
            samples[j][i] = written;

            out += delayed;
        }

        sum[i] = out;
    }

    for (int j = 0; j < numCombs; ++j)
    {
        auto& delay = delays[(size_t) j];
        delay.index += count;
        if (delay.index >= delay.length)
            delay.index -= delay.length;
        memory[(size_t) j] = last[j];
    }
}

void DRReverb::runAllPasses (int channel, float* signal, int count)
{
    for (auto& delay : allPasses[(size_t) channel])
    {
        float* samples = delay.samples + delay.index;

        for (int i = 0; i < count; ++i)
        {
            const float delayed = samples[i];
            float written = signal[i] + (delayed * 0.5f);
            JUCE_UNDENORMALISE (written);
            samples[i] = written;
            signal[i] = delayed - signal[i];
        }

        delay.index += count;
        if (delay.index >= delay.length)
            delay.index -= delay.length;
    }
}

void DRReverb::processStereo (float* left, float* right, int numSamples)
{
    float input[maxPiece], damp[maxPiece], feedbackLevel[maxPiece];
    float outLeft[maxPiece], outRight[maxPiece];
    float dry[maxPiece], wet1[maxPiece], wet2[maxPiece];

    for (int done = 0; done < numSamples;)
    {
        const int count = samplesToNextWrap (juce::jmin (maxPiece, numSamples - done));
        float* l = left + done;
        float* r = right + done;

        for (int i = 0; i < count; ++i)
            input[i] = (l[i] + r[i]) * inputGain;

        nextValues (damping, damp, count);
        nextValues (feedback, feedbackLevel, count);

        runCombs (0, input, damp, feedbackLevel, outLeft, count);
        runCombs (1, input, damp, feedbackLevel, outRight, count);
        runAllPasses (0, outLeft, count);
        runAllPasses (1, outRight, count);

        nextValues (dryGain, dry, count);
        nextValues (wetGain1, wet1, count);
        nextValues (wetGain2, wet2, count);

        for (int i = 0; i < count; ++i)
        {
            l[i] = outLeft[i] * wet1[i] + outRight[i] * wet2[i] + l[i] * dry[i];
            r[i] = outRight[i] * wet1[i] + outLeft[i] * wet2[i] + r[i] * dry[i];
        }

        done += count;
    }
}
