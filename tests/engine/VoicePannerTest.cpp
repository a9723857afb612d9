#include "engine/DRVoicePanner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

// The panner's glide hands out blocks of gains in a plain loop; they must be, to the bit, what
// the framework's linear smoothed values give sample by sample with the balanced law's targets,
// whatever the block lengths and however often the pan moves, mid-glide included.
TEST (VoicePanner, GlidesExactlyAsTheFrameworksSmoothedValues)
{
    for (const double rate : { 44100.0, 48000.0, 192000.0 })
        for (const int blockLength : { 1, 7, 333, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength);

            DRVoicePanner panner;
            panner.prepare (rate);
            juce::SmoothedValue<float> left { 1.0f }, right { 1.0f };
            left.reset (rate, DRVoicePanner::glideSeconds);
            right.reset (rate, DRVoicePanner::glideSeconds);

            juce::Random random (11);
            std::vector<float> leftGains ((size_t) blockLength), rightGains ((size_t) blockLength);

            for (int block = 0; block * blockLength < (int) rate / 2; ++block)
            {
                // A new pan now and then, often before the last glide has ended.
                if (random.nextInt (4) == 0)
                {
                    const float pan = 2.0f * random.nextFloat() - 1.0f;
                    panner.setPan (pan);
                    const float normalised = 0.5f * (pan + 1.0f);
                    left.setTargetValue (juce::jmin (0.5f, 1.0f - normalised) * 2.0f);
                    right.setTargetValue (juce::jmin (0.5f, normalised) * 2.0f);
                }

                ASSERT_EQ (panner.isGliding(), left.isSmoothing() || right.isSmoothing());
                panner.nextGains (leftGains.data(), rightGains.data(), blockLength);

                for (int i = 0; i < blockLength; ++i)
                {
                    ASSERT_EQ (leftGains[(size_t) i], left.getNextValue()) << "block " << block << " sample " << i;
                    ASSERT_EQ (rightGains[(size_t) i], right.getNextValue()) << "block " << block << " sample " << i;
                }
            }
        }
}
