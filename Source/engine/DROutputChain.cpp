#include "engine/DRGrainEngine.h"

#include <cmath>

namespace
{
// How strongly the grain sum is fed back, per window shape: windows that leave less energy in
// a pass get more, so that "Feedback" feels alike across shapes.
constexpr float feedbackShapeFactors[] = { 1.2f, 3.84f, 1.8f, 2.22f };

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

    *lowPass.state = *Coefficients::makeLowPass (fs, lowPassCorner (fs));
    *highPass.state = *Coefficients::makeHighPass (fs, 20.0f);
    *cutThird.state = *Coefficients::makePeakFilter (fs, (float) (fs / 3.0), 128.0f, 0.5f);
    *cutQuarter.state = *Coefficients::makePeakFilter (fs, (float) (fs * 0.25), 128.0f, 0.75f);
    *cutFifth.state = *Coefficients::makePeakFilter (fs, (float) (fs / 5.0), 128.0f, 0.9f);
    *cutTwoFifths.state = *Coefficients::makePeakFilter (fs, (float) (fs / 2.5), 128.0f, 0.9f);

    for (auto* filter : { &lowPass, &highPass, &cutThird, &cutQuarter, &cutFifth, &cutTwoFifths })
        filter->prepare (spec);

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
}

void DRGrainEngine::runOutputChain (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();

    // Nothing in them needs keeping; asking to keep it would make JUCE reallocate whenever a
    // block is longer than the one before, even within the prepared size.
    filteredBuffer.setSize (2, n, false, false, true);
    grainBuffer.setSize (2, n, false, false, true);
    grainBuffer.clear();

    resamplerManager.render (grainBuffer, n);

    {
        juce::dsp::AudioBlock<float> grains (grainBuffer);
        juce::dsp::ProcessContextReplacing<float> context (grains);
        for (auto* filter : { &lowPass, &highPass, &cutThird, &cutQuarter, &cutFifth, &cutTwoFifths })
            filter->process (context);
    }

    filteredBuffer.makeCopyOf (grainBuffer, true);

    feedbackGain.setTargetValue (feedback.load());
    const int shapeIndex = juce::jlimit (0, 3, shape.load());
    const float voices = (float) juce::jmax ((size_t) 1, activeVoices.size());
    grainBuffer.applyGain (feedbackGain.getNextValue() * feedbackShapeFactors[shapeIndex] / std::sqrt (voices));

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
