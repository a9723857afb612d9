/*
 * Holds a stereo dry/wet blend to the output of juce::dsp::DryWetMixer sample for sample, and
 * checks that it may write over its own inputs. The first test feeds both mixers the same seeded
 * signal and the same proportion changes, so any difference comes from the blend itself. The
 * second runs copies of one blend over the same data, with the output once apart and once on each
 * input.
 */
#include "engine/DRDryWetBlend.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <vector>

// The blend stands in for the framework's dry/wet mixer: to the bit the same output, whatever
// the block lengths, with new proportions often, mid-glide included, and after a prepare.
TEST (DryWetBlend, BlendsExactlyAsTheFrameworksMixer)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int blockLength : { 1, 37, 512, 700 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength);

            juce::dsp::DryWetMixer<float> reference;
            DRDryWetBlend blend;
            const float start = 0.3f;
            reference.setWetMixProportion (start);
            blend.setWetMixProportion (start);
            // The proportion is set before prepare on both sides, so the state that prepare starts
            // from is compared too. Keep the calls in the same order for both.
            reference.prepare ({ rate, (juce::uint32) blockLength, 2 });
            blend.prepare (rate);

            juce::Random random (17);
            juce::AudioBuffer<float> dry (2, blockLength), wet (2, blockLength), expected (2, blockLength),
                out (2, blockLength);

            // Runs until at least one second has been covered: at 48000 Hz, blocks of 512 make 94
            // blocks, the last one reaching past the second.
            for (int block = 0; block * blockLength < (int) rate; ++block)
            {
                // About one block in six brings a new proportion. With blocks of one sample, that
                // cuts glides off after a few samples.
                if (random.nextInt (6) == 0)
                {
                    // Now and then the ends themselves: all dry, all wet.
                    const int pick = random.nextInt (8);
                    const float proportion = pick == 0 ? 0.0f : (pick == 1 ? 1.0f : random.nextFloat());
                    reference.setWetMixProportion (proportion);
                    blend.setWetMixProportion (proportion);
                }

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockLength; ++i)
                    {
                        dry.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);
                        wet.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);
                    }

                // The framework's mixer writes its result over the wet samples, so it gets a copy
                // and the blend still sees the untouched ones. It also needs the dry samples
                // pushed before it can mix.
                expected.makeCopyOf (wet);
                reference.pushDrySamples (juce::dsp::AudioBlock<float> (dry));
                reference.mixWetSamples (juce::dsp::AudioBlock<float> (expected));
                blend.process (dry.getArrayOfReadPointers(), wet.getArrayOfReadPointers(),
                               out.getArrayOfWritePointers(), blockLength);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < blockLength; ++i)
                        ASSERT_EQ (out.getSample (channel, i), expected.getSample (channel, i))
                            << "block " << block << ", channel " << channel << ", sample " << i;
            }
        }
}

// The output may be the memory of either input, as the engine blends into the host's buffer.
TEST (DryWetBlend, WritesOverEitherInput)
{
    DRDryWetBlend blend;
    blend.prepare (48000.0);
    blend.setWetMixProportion (0.25f); // gliding from all wet

    // 62.5 ms at 48 kHz in a single call, so the glide runs inside the block.
    const int n = 3000;
    juce::AudioBuffer<float> dry (2, n), wet (2, n), apart (2, n);
    juce::Random random (3);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < n; ++i)
        {
            dry.setSample (channel, i, random.nextFloat());
            wet.setSample (channel, i, random.nextFloat());
        }

    // Copied after the new proportion is set and before anything is processed, so that all three
    // begin the same glide at the same point.
    DRDryWetBlend again = blend, onceMore = blend;
    // The second run overwrites dry, and the third still needs the samples it held.
    const juce::AudioBuffer<float> originalDry (dry);
    blend.process (dry.getArrayOfReadPointers(), wet.getArrayOfReadPointers(), apart.getArrayOfWritePointers(), n);
    again.process (dry.getArrayOfReadPointers(), wet.getArrayOfReadPointers(), dry.getArrayOfWritePointers(), n);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (dry.getSample (channel, i), apart.getSample (channel, i)) << channel << ", " << i;

    onceMore.process (originalDry.getArrayOfReadPointers(), wet.getArrayOfReadPointers(), wet.getArrayOfWritePointers(),
                      n);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (wet.getSample (channel, i), apart.getSample (channel, i)) << channel << ", " << i;
}
