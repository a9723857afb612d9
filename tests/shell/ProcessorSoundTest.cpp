#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class ProcessorSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (rate, block);
        processor.engine->seedRandom (11);
    }

    // Runs seconds of a sine (or silence) through the processor, handing every output block to inspect.
    template <typename Inspect>
    void run (double seconds, float amplitude, Inspect&& inspect)
    {
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        for (int b = 0; b < (int) (seconds * rate) / block; ++b)
        {
            for (int i = 0; i < block; ++i, ++sample)
            {
                const float value = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * frequency * (float) (sample / rate));
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value);
            }
            processor.processBlock (buffer, midi);
            inspect (buffer);
        }
    }

    const double rate = 48000.0;
    const int block = 512;
    const float frequency = 220.0f;
    double sample = 0.0;
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};
} // namespace

TEST_F (ProcessorSound, FreezeKeepsSoundingAfterTheInputStops)
{
    run (2.0, 0.5f, [] (auto&) {});
    setPlainValue (processor.parameters, ParameterIDs::freeze, 1.0f);
    run (0.5, 0.5f, [] (auto&) {});

    float lastSecondPeak = 0.0f;
    run (4.0, 0.0f, [] (auto&) {});
    run (1.0, 0.0f, [&] (auto& out) { lastSecondPeak = juce::jmax (lastSecondPeak, out.getMagnitude (0, out.getNumSamples())); });
    EXPECT_GT (lastSecondPeak, 0.02f);

    // Without freeze the same silence empties the capture and the grains fall silent.
    setPlainValue (processor.parameters, ParameterIDs::freeze, 0.0f);
    run (6.0, 0.0f, [] (auto&) {});
    float silentPeak = 0.0f;
    run (1.0, 0.0f, [&] (auto& out) { silentPeak = juce::jmax (silentPeak, out.getMagnitude (0, out.getNumSamples())); });
    EXPECT_LT (silentPeak, lastSecondPeak * 0.1f);
}

// A click is a step that a smooth signal cannot make: on a sine of frequency f the second
// difference of the output never exceeds peak * (2 pi f_max / fs)^2. Grains that start, end,
// cross the write head or move to another ratio group must stay within a small multiple of it.
TEST_F (ProcessorSound, GrainStartsEndsAndRegroupsDoNotClick)
{
    setPlainValue (processor.parameters, ParameterIDs::mix, 1.0f);
    setPlainValue (processor.parameters, ParameterIDs::space, 0.0f);
    setPlainValue (processor.parameters, ParameterIDs::feedback, 0.0f);
    setPlainValue (processor.parameters, ParameterIDs::size, 60.0f); // short grains: many starts, ends and loop boundaries

    run (2.0, 0.5f, [] (auto&) {});

    float peak = 0.0f, worstCurvature = 0.0f;
    float previous[2][2] = {};
    int inspected[2] = {};
    auto inspect = [&] (juce::AudioBuffer<float>& out)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < out.getNumSamples(); ++i)
            {
                const float x = out.getSample (channel, i);
                if (inspected[channel]++ >= 2)
                    worstCurvature = juce::jmax (worstCurvature, std::abs (x - 2.0f * previous[channel][1] + previous[channel][0]));
                previous[channel][0] = previous[channel][1];
                previous[channel][1] = x;
                peak = juce::jmax (peak, std::abs (x));
            }
        }
    };

    run (3.0, 0.5f, inspect);
    setPlainValue (processor.parameters, ParameterIDs::pitch, 0.5f);  // +12: every grain regroups at its next boundary
    run (3.0, 0.5f, inspect);
    setPlainValue (processor.parameters, ParameterIDs::pitch, 0.0f);
    run (3.0, 0.5f, inspect);

    const float omega = 2.0f * juce::MathConstants<float>::pi * 2.0f * frequency / (float) rate;
    const float smoothLimit = peak * omega * omega;
    ASSERT_GT (peak, 0.05f);
    EXPECT_LT (worstCurvature, 4.0f * smoothLimit) << "peak " << peak << " smooth limit " << smoothLimit;
}

TEST_F (ProcessorSound, DefaultsSoundFiniteAndDifferentFromTheInput)
{
    run (2.0, 0.5f, [] (auto&) {});

    float peak = 0.0f, difference = 0.0f;
    bool finite = true;
    double inputSample = sample;
    run (1.0, 0.5f, [&] (juce::AudioBuffer<float>& out)
    {
        for (int i = 0; i < out.getNumSamples(); ++i, ++inputSample)
        {
            const float in = 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * frequency * (float) (inputSample / rate));
            for (int channel = 0; channel < 2; ++channel)
            {
                const float x = out.getSample (channel, i);
                finite = finite && std::isfinite (x);
                peak = juce::jmax (peak, std::abs (x));
                difference = juce::jmax (difference, std::abs (x - in));
            }
        }
    });

    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.05f);
    EXPECT_GT (difference, 0.05f);
}
