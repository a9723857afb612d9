// A host's input can hold any finite number, a broken plug-in's 1e10 or 3e38 before this one
// included: here one such sample, then four whole blocks of them. The dry signal is the host's and passes as it came; the wet signal, and what the
// capture keeps of such a sample, stay within what the output promises: +12 dBFS.
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (AbsurdInput, HugeSamplesNeitherPlayOnNorTakeTheWetSignalAbovePlus12dBFS)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 44100.0;
    constexpr int block = 256;
    const float plus12dB = std::pow (10.0f, 12.0f / 20.0f);

    for (const float huge : { 1.0e10f, 3.0e38f, -3.4e38f, std::numeric_limits<float>::max() })
        for (const float mix : { 0.2f, 1.0f })
            for (const float feedback : { 0.5f, 1.0f })
            {
                SCOPED_TRACE (juce::String (huge) + " mix " + juce::String (mix) + " feedback " + juce::String (feedback));
                DRProcessor p;
                setPlainValue (p.parameters, ParameterIDs::mix, mix);
                setPlainValue (p.parameters, ParameterIDs::feedback, feedback);
                p.prepareToPlay (rate, block);
                p.engine->seedRandom (2);

                juce::AudioBuffer<float> buffer (2, block);
                juce::MidiBuffer midi;
                juce::Random noise (6);
                float wetPeak = 0.0f;
                bool finite = true;
                for (int b = 0; b < (int) (3.0 * rate) / block; ++b)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < block; ++i)
                            buffer.setSample (c, i, 0.25f * (2.0f * noise.nextFloat() - 1.0f));
                    const bool spike = b >= 200 && b < 204;
                    if (spike)
                        for (int c = 0; c < 2; ++c)
                            for (int i = 0; i < block; i += (b == 200 ? block : 1))
                                buffer.setSample (c, i == 0 && b == 200 ? 17 : i, huge);

                    juce::AudioBuffer<float> dry (buffer);
                    p.processBlock (buffer, midi);

                    // What the blend adds to the dry signal, at most the whole of it.
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < block; ++i)
                        {
                            const float out = buffer.getSample (c, i);
                            finite = finite && std::isfinite (out);
                            if (spike)
                                continue; // the host's samples themselves, passed on dry
                            wetPeak = juce::jmax (wetPeak, std::abs (out) - (1.0f - mix) * std::abs (dry.getSample (c, i)));
                        }
                }
                EXPECT_TRUE (finite);
                EXPECT_LE (wetPeak, plus12dB);
            }
}
