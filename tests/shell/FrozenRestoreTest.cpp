#include "engine/DRCaptureWav.h"
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double savedRate = 48000.0;
constexpr int block = 512;
constexpr double toneHz = 440.0;

enum class Order
{
    restoreThenPrepare,      // a host that restores before it activates
    prepareThenRestore,      // a host that activates first (Ardour)
    blocksThenRestore,       // a project loaded into a running instance
};

const char* describe (Order order)
{
    switch (order)
    {
        case Order::restoreThenPrepare: return "restore, prepare, blocks";
        case Order::prepareThenRestore: return "prepare, restore, blocks";
        case Order::blocksThenRestore:  return "prepare, blocks, restore, blocks";
    }
    return "";
}

class FrozenRestore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without feedback the recorded second is the input itself: a known tone.
        // The state keeps this seed, which the restored instances then play with.
        DRProcessor original;
        original.engine->seedRandom (2);
        setPlainValue (original.parameters, ParameterIDs::feedback, 0.0f);
        original.prepareToPlay (savedRate, block);
        run (original, 1.5, true);
        setPlainValue (original.parameters, ParameterIDs::freeze, 1.0f);
        run (original, 0.2, true);
        original.getStateInformation (saved);
    }

    void run (DRProcessor& p, double seconds, bool tone, juce::AudioBuffer<float>* output = nullptr)
    {
        const double rate = p.engine->getSampleRate();
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        const int blocks = (int) (seconds * rate) / block;
        if (output != nullptr)
            output->setSize (2, blocks * block);
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < block; ++i, ++toneSample)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, tone ? (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * toneHz * toneSample / rate))
                                                 : 0.0f);
            p.processBlock (buffer, midi);
            if (output != nullptr)
                for (int c = 0; c < 2; ++c)
                    output->copyFrom (c, b * block, buffer, c, 0, block);
        }
    }

    static void restore (DRProcessor& p, const juce::MemoryBlock& state)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
    }

    // Opens the state in a new instance in the given order, at the given rate, plays a second
    // of other audio into it, and saves it again.
    juce::MemoryBlock reopen (const juce::MemoryBlock& state, Order order, double rate, DRProcessor& p)
    {
        if (order == Order::restoreThenPrepare)
            restore (p, state);
        p.prepareToPlay (rate, block);
        if (order == Order::blocksThenRestore)
            run (p, 0.3, true);
        if (order != Order::restoreThenPrepare)
            restore (p, state);
        run (p, 1.0, true);

        juce::MemoryBlock again;
        p.getStateInformation (again);
        return again;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::MemoryBlock saved;
    juce::int64 toneSample = 0;
};

// The strongest of a few frequencies around the tone: where the sound's pitch is.
double strongestFrequency (const juce::AudioBuffer<float>& audio, double rate)
{
    double best = 0.0, bestPower = -1.0;
    for (double f = toneHz - 60.0; f <= toneHz + 60.0; f += 5.0)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const double phase = 2.0 * juce::MathConstants<double>::pi * f * i / rate;
            re += audio.getSample (0, i) * std::cos (phase);
            im += audio.getSample (0, i) * std::sin (phase);
        }
        if (re * re + im * im > bestPower)
        {
            bestPower = re * re + im * im;
            best = f;
        }
    }
    return best;
}
} // namespace

// Reopened and saved again, any number of times and in any order of restore, prepare and
// blocks, the frozen capture stays the same to the byte.
TEST_F (FrozenRestore, ReopeningKeepsTheCaptureBitIdentical)
{
    for (const auto order : { Order::restoreThenPrepare, Order::prepareThenRestore, Order::blocksThenRestore })
    {
        SCOPED_TRACE (describe (order));
        auto state = saved;
        for (int reopening = 1; reopening <= 3; ++reopening)
        {
            DRProcessor p;
            const auto again = reopen (state, order, savedRate, p);
            ASSERT_EQ (again, saved) << "after reopening " << reopening << " time(s)";
            state = again;
        }
    }
}

// A state restored and saved again before any prepare is what was loaded, byte for byte
// (the ring keeps the rate it was recorded at).
TEST_F (FrozenRestore, RestoredAndSavedWithoutPrepareIsByteIdentical)
{
    DRProcessor p;
    restore (p, saved);
    juce::MemoryBlock again;
    p.getStateInformation (again);
    EXPECT_EQ (again, saved);

    // And it still plays once prepared at the rate it was saved at.
    p.prepareToPlay (savedRate, block);
    EXPECT_GT (p.engine->getCapture().buffer.getMagnitude (0, p.engine->getCapture().buffer.getNumSamples()), 0.4f);
}

// Opened at another rate, the frozen second becomes one second at that rate: the same tone
// (within -60 dB of it, sampled at the new rate), and the grains play it at the same pitch.
TEST_F (FrozenRestore, ConvertedToAnotherRateInEitherOrder)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const auto order : { Order::restoreThenPrepare, Order::prepareThenRestore })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + describe (order));
            DRProcessor p;
            p.engine->seedRandom (2);
            if (order == Order::restoreThenPrepare)
                restore (p, saved);
            p.prepareToPlay (rate, block);
            if (order == Order::prepareThenRestore)
                restore (p, saved);

            const auto& ring = p.engine->getCapture().buffer;
            const int length = ring.getNumSamples();
            ASSERT_EQ (length, juce::roundToInt (rate));

            // The ring from the write position on is the tone, up to the freeze fade at its
            // newest end; find its phase at the oldest sample and compare.
            const int start = p.engine->getCapture().writePosition;
            const double w = 2.0 * juce::MathConstants<double>::pi * toneHz / rate;
            double a = 0.0, b = 0.0;
            const int from = length / 10, to = length * 8 / 10;
            for (int j = from; j < to; ++j)
            {
                const double v = ring.getSample (0, (start + j) % length);
                a += v * std::sin (w * j);
                b += v * std::cos (w * j);
            }
            a *= 2.0 / (to - from);
            b *= 2.0 / (to - from);
            EXPECT_NEAR (std::sqrt (a * a + b * b), 0.5, 1.0e-3);

            double largest = 0.0;
            for (int j = from; j < to; ++j)
                largest = juce::jmax (largest, std::abs (ring.getSample (0, (start + j) % length) - (a * std::sin (w * j) + b * std::cos (w * j))));
            EXPECT_LT (largest, 1.0e-3);

            juce::AudioBuffer<float> output;
            run (p, 1.0, false, &output);
            EXPECT_GT (output.getRMSLevel (0, 0, output.getNumSamples()), 1.0e-3f);
            EXPECT_EQ (strongestFrequency (output, rate), toneHz);
        }
}

// Earlier versions saved a state restored into an instance never prepared with a WAV sample
// rate of 0, which the framework's reader refuses. Such a project opens with its sound.
TEST_F (FrozenRestore, AStateSavedWithoutARatePlaysAgain)
{
    DRProcessor reference;
    restore (reference, saved);
    reference.prepareToPlay (savedRate, block);

    DRProcessor damaged;
    restore (damaged, saved);
    damaged.engine->getCapture().sampleRate = 0.0; // what such an instance held
    juce::MemoryBlock withoutRate;
    damaged.getStateInformation (withoutRate);
    ASSERT_NE (withoutRate, saved);

    DRProcessor reopened;
    restore (reopened, withoutRate);
    reopened.prepareToPlay (savedRate, block);

    const auto& expected = reference.engine->getCapture().buffer;
    const auto& actual = reopened.engine->getCapture().buffer;
    ASSERT_EQ (actual.getNumSamples(), expected.getNumSamples());
    EXPECT_EQ (reopened.engine->getCapture().writePosition, reference.engine->getCapture().writePosition);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << i;
}

// Whatever rate a stored WAV holds, restoring it into a running instance gives one second at
// the running rate, still frozen.
TEST_F (FrozenRestore, AStoredRateGivesOneSecondAtTheRunningRate)
{
    juce::AudioBuffer<float> samples (2, 96000);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            samples.setSample (c, i, 0.5f * std::sin (0.05f * (float) i));

    juce::XmlElement root ("state");
    root.setAttribute ("stateTag", "Drissel");
    auto* parameters = root.createNewChildElement ("Drissel");
    auto* freeze = parameters->createNewChildElement ("PARAM");
    freeze->setAttribute ("id", "Freeze");
    freeze->setAttribute ("value", 1);
    auto* audio = root.createNewChildElement ("audio");
    audio->setAttribute ("position", 10);
    audio->addTextElement (DRCaptureWav::encode (samples, 96000.0));
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (root, state);

    DRProcessor p;
    p.prepareToPlay (savedRate, block);
    restore (p, state);

    EXPECT_EQ (p.engine->getCapture().buffer.getNumSamples(), 48000);
    EXPECT_TRUE (p.engine->getCapture().frozen.load());
    run (p, 0.1, true);
}
