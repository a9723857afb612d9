#include "engine/DRGrainEngine.h"

#include <cmath>

namespace
{
// The make-up of one grain, per window shape: about the inverse RMS of the window, times
// sqrt (3/2) for the average loss of the balanced pan law, so that a single grain is about
// as loud as the audio it plays, whatever its shape. Scales both the feedback copy and the
// grain sum that goes on to the Space and Mix stages.
constexpr float shapeFactors[] = { 1.2f, 3.84f, 1.8f, 2.22f };

// Voices take a new shape only at their next loop boundary, so its make-up follows gently.
constexpr double shapeFactorGlideSeconds = 0.05;

// How fast the grain sum may get louder when fewer grains sound: at most 6 dB in this time.
// Grains released together end their tails together; had the scale risen with their fades,
// it would have amplified the corners at the ends of those fades into a click.
constexpr double countGainDoublingSeconds = 0.05;

// Below 36 kHz an 18 kHz corner would sit at or above Nyquist, where the design is unstable.
float lowPassCorner (double sampleRate)
{
    return (float) juce::jmin (18000.0, sampleRate * 0.45);
}

using Coefficients = juce::dsp::IIR::Coefficients<float>;
} // namespace

void DRGrainEngine::prepareOutputChain (const juce::dsp::ProcessSpec& spec)
{
    const double fs = spec.sampleRate;

    const auto lowPass = Coefficients::makeLowPass (fs, lowPassCorner (fs));
    const auto highPass = Coefficients::makeHighPass (fs, 20.0f);
    const auto cutThird = Coefficients::makePeakFilter (fs, (float) (fs / 3.0), 128.0f, 0.5f);
    const auto cutQuarter = Coefficients::makePeakFilter (fs, (float) (fs * 0.25), 128.0f, 0.75f);
    const auto cutFifth = Coefficients::makePeakFilter (fs, (float) (fs / 5.0), 128.0f, 0.9f);
    const auto cutTwoFifths = Coefficients::makePeakFilter (fs, (float) (fs / 2.5), 128.0f, 0.9f);
    filters.prepare ({ lowPass, highPass, cutThird, cutQuarter, cutFifth, cutTwoFifths });

    reverb.prepare (spec.sampleRate);
    juce::dsp::Reverb::Parameters settings;
    settings.roomSize = 1.0f;
    settings.damping = 0.5f;
    settings.wetLevel = 0.33f;
    settings.dryLevel = 0.4f;
    settings.width = 1.0f;
    settings.freezeMode = 0.0f;
    reverb.setParameters (settings);

    spaceMixer.prepare (spec);
    outputMixer.prepare (spec);

    soundingAtStepEnds.assign ((size_t) ((int) spec.maximumBlockSize / scaleStep + 2), 0.0f);
    shapeFactor.reset (fs, shapeFactorGlideSeconds);
    shapeFactor.setCurrentAndTargetValue (shapeFactors[juce::jlimit (0, 3, shape.load())]);
    countGain = 1.0f;
    countGainRiseLimit = (float) std::exp2 (scaleStep / (countGainDoublingSeconds * fs));
    grainScale = shapeFactor.getCurrentValue();
    feedbackScale = feedbackGain.getCurrentValue() * grainScale;
}

// Grains are uncorrelated, so their sum grows with the square root of how many play. A grain
// that fades in, or plays out its tail, counts by the square of its fade gain: the count, and
// the scale taken from it, then follow the fades instead of stepping when grains start or
// stop. A group at ratio r moves its voices r samples per output sample.
void DRGrainEngine::countSoundingGrains (int numSamples)
{
    const int steps = (numSamples + scaleStep - 1) / scaleStep;

    for (int step = 0; step < steps; ++step)
    {
        const auto offset = (float) juce::jmin (numSamples, (step + 1) * scaleStep);
        float count = 0.0f;

        for (const auto& voice : activeVoices)
        {
            const float fading = juce::jmax (0.0f, (float) voice->fadeIn - offset * voice->currentRatio);
            count += juce::square (1.0f - fading / (float) DRPlayhead::fadeLength);
        }

        for (const auto& voice : releasingVoices)
        {
            const float played = (float) voice->position + offset * voice->currentRatio;
            count += juce::square (juce::jmax (0.0f, 1.0f - played / (float) DRPlayhead::tailLength));
        }

        soundingAtStepEnds[(size_t) step] = count;
    }
}

// Scales the filtered grain sum in grainBuffer to the copy that is fed back and the one in
// filteredBuffer to what goes on to Space and Mix. Both gains run in straight lines between
// values taken every scaleStep samples, so neither ever steps. The divisor follows more
// grains at once and fewer at a limited rate.
void DRGrainEngine::scaleGrainSum (int numSamples)
{
    shapeFactor.setTargetValue (shapeFactors[juce::jlimit (0, 3, shape.load())]);

    // "Feedback" moves one step per block (a whole change takes ten); within the block its
    // gain runs in a straight line from the last step to this one.
    const float feedbackFrom = feedbackGain.getCurrentValue();
    feedbackGain.setTargetValue (feedback.load());
    const float feedbackTo = feedbackGain.getNextValue();

    for (int start = 0, step = 0; start < numSamples; start += scaleStep, ++step)
    {
        const int length = juce::jmin (scaleStep, numSamples - start);
        const float reached = (float) (start + length) / (float) numSamples;
        const float target = 1.0f / std::sqrt (juce::jmax (1.0f, soundingAtStepEnds[(size_t) step]));
        countGain = juce::jmin (target, countGain * countGainRiseLimit);
        const float scale = shapeFactor.skip (length) * countGain;
        const float fedBack = (feedbackFrom + (feedbackTo - feedbackFrom) * reached) * scale;

        grainBuffer.applyGainRamp (start, length, feedbackScale, fedBack);
        filteredBuffer.applyGainRamp (start, length, grainScale, scale);
        feedbackScale = fedBack;
        grainScale = scale;
    }
}

void DRGrainEngine::runOutputChain (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();

    // Nothing in them needs keeping; asking to keep it would make JUCE reallocate whenever a
    // block is longer than the one before, even within the prepared size.
    filteredBuffer.setSize (2, n, false, false, true);
    grainBuffer.setSize (2, n, false, false, true);
    grainBuffer.clear();

    countSoundingGrains (n);
    resamplerManager.render (grainBuffer, n);

    filters.process (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);

    filteredBuffer.makeCopyOf (grainBuffer, true);
    scaleGrainSum (n);

    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < 2; ++channel)
            grainBuffer.addFrom (channel, 0, buffer, channel, 0, n);

    capture.write (grainBuffer);

    grainBuffer.makeCopyOf (filteredBuffer, true);
    reverb.processStereo (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);

    spaceMixer.pushDrySamples (juce::dsp::AudioBlock<float> (filteredBuffer));
    spaceMixer.mixWetSamples (juce::dsp::AudioBlock<float> (grainBuffer));

    outputMixer.pushDrySamples (juce::dsp::AudioBlock<float> (buffer));
    outputMixer.mixWetSamples (juce::dsp::AudioBlock<float> (grainBuffer));

    buffer.makeCopyOf (grainBuffer, true);
}
