/*
 * Plays the demo phrase through a fresh processor set to one program and measures the result. The
 * settings are applied in order, first the program, then the assignments, then the mix, so a later
 * one overrides an earlier one. During the render a callback receives each block, appends it to
 * the output and feeds it to the loudness meter. Peak and spectral centroid are taken afterwards
 * from the whole output.
 */
#include "PresetRender.h"

#include "DemoPhrase.h"
#include "LoudnessMeter.h"
#include "ParameterAssignment.h"
#include "Renderer.h"

#include "shell/DRParameterValues.h"
#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"

#include <juce_dsp/juce_dsp.h>

#include <iostream>

namespace
{
constexpr double rate = 48000.0;

// The mean frequency of the spectrum weighted by its power, over the mono sum.
double spectralCentroid (const juce::AudioBuffer<float>& audio)
{
    // 4096 samples per frame, which puts the bins 48000 / 4096, about 11.7 Hz, apart.
    constexpr int order = 12, size = 1 << order;
    juce::dsp::FFT fft (order);
    juce::dsp::WindowingFunction<float> window (size, juce::dsp::WindowingFunction<float>::hann, false);
    // The transform works in place and needs twice the frame's length.
    std::vector<float> frame (2 * size);
    double weighted = 0.0, total = 0.0;

    // Frames overlap by half. A rest shorter than a frame is left out, and audio shorter than one
    // frame gives 0.
    for (int start = 0; start + size <= audio.getNumSamples(); start += size / 2)
    {
        for (int i = 0; i < size; ++i)
            frame[(size_t) i] = 0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
        window.multiplyWithWindowingTable (frame.data(), size);
        fft.performFrequencyOnlyForwardTransform (frame.data());
        // Starts above bin 0, so a constant offset has no weight. The transform's scaling cancels
        // out in the final division.
        for (int bin = 1; bin < size / 2; ++bin)
        {
            const double power = (double) frame[(size_t) bin] * frame[(size_t) bin];
            weighted += power * bin * rate / size;
            total += power;
        }
    }
    return total > 0.0 ? weighted / total : 0.0;
}
} // namespace

PresetRender renderPreset (int index, std::optional<float> mix, const juce::StringArray& settings, double phraseSeconds,
                           double tailSeconds, juce::int64 seed)
{
    DRProcessor processor;
    processor.setCurrentProgram (index);
    for (const auto& setting : settings)
    {
        const auto parsed = render::parseAssignment (processor, setting);
        // The result holds either an assignment or a message. A setting that fails to parse is
        // reported and skipped, and the render goes on.
        if (const auto* assignment = std::get_if<render::ParameterAssignment> (&parsed))
            assignment->apply();
        else
            std::cerr << std::get<juce::String> (parsed) << "\n";
    }
    // Comes after the settings, so a given mix wins over one set there.
    if (mix)
        setPlainValue (processor.parameters, ParameterIDs::mix.toString(), *mix);
    processor.engine->seedRandom (seed);

    auto source = render::makeBufferSource (render::makeDemoPhrase (rate, phraseSeconds), rate);
    render::RenderPlan plan;
    plan.inputSamples = source->getLengthInSamples();
    plan.tailSamples = (juce::int64) (tailSeconds * rate);

    PresetRender result;
    result.output.setSize (2, (int) (plan.inputSamples + plan.tailSamples));
    render::LoudnessMeter loudness (rate);
    int written = 0;
    render::render (processor, *source, plan, [&] (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        for (int c = 0; c < 2; ++c)
            result.output.copyFrom (c, written, buffer, c, 0, numSamples);
        written += numSamples;
        loudness.add (buffer, numSamples);
        return true;
    });

    result.sampleRate = rate;
    result.integratedLufs = loudness.integratedLufs();
    // Silence reads -200 dB, not minus infinity.
    result.peakDecibels = juce::Decibels::gainToDecibels (result.output.getMagnitude (0, result.output.getNumSamples()), -200.0f);
    result.spectralCentroidHz = spectralCentroid (result.output);
    return result;
}
