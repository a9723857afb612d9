#include "engine/DRLinearGlide.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <vector>

// The glide stands in for the framework's linear smoothed value where a voice takes its values
// a block at a time: to the bit the same values, however they are asked for, with new targets,
// jumps and new glide lengths mid-glide, a glide of no length included. Levels of whole
// quarters over glides of a power of two of steps, as a gate's between silence and full level,
// are added up without rounding (until new targets mid-glide make the steps too fine), which a
// block's values take a shorter way to.
TEST (LinearGlide, StepsExactlyAsTheFrameworksSmoothedValue)
{
    for (const bool quarters : { false, true })
        for (const int blockLength : { 1, 3, 64, 700, 4096 })
        {
            SCOPED_TRACE (testing::Message()
                          << "blocks of " << blockLength << (quarters ? ", levels of quarters" : ""));
            const auto level = [&] (juce::Random& random)
            { return quarters ? 0.25f * (float) random.nextInt (5) : random.nextFloat(); };

            DRLinearGlide glide;
            juce::SmoothedValue<float> reference;
            glide.reset (512);
            reference.reset (512);

            juce::Random random (5);
            std::vector<float> values ((size_t) blockLength);

            for (int block = 0; block < 400; ++block)
            {
                switch (random.nextInt (8))
                {
                    case 0:
                    case 1:
                    {
                        const float target = level (random);
                        glide.setTargetValue (target);
                        reference.setTargetValue (target);
                        break;
                    }
                    case 2:
                    {
                        const float value = level (random);
                        glide.setCurrentAndTargetValue (value);
                        reference.setCurrentAndTargetValue (value);
                        break;
                    }
                    case 3:
                    {
                        const int steps =
                            quarters && random.nextBool() ? 1 << random.nextInt (12) : random.nextInt ({ 0, 2048 });
                        glide.reset (steps);
                        reference.reset (steps);
                        break;
                    }
                    default: break;
                }

                ASSERT_EQ (glide.isSmoothing(), reference.isSmoothing()) << "block " << block;
                ASSERT_EQ (glide.getTargetValue(), reference.getTargetValue()) << "block " << block;

                if (random.nextBool())
                {
                    glide.next (values.data(), blockLength);
                    for (int i = 0; i < blockLength; ++i)
                        ASSERT_EQ (values[(size_t) i], reference.getNextValue())
                            << "block " << block << " sample " << i;
                }
                else
                {
                    for (int i = 0; i < blockLength; ++i)
                        ASSERT_EQ (glide.getNextValue(), reference.getNextValue())
                            << "block " << block << " sample " << i;
                }

                ASSERT_EQ (glide.getCurrentValue(), reference.getCurrentValue()) << "block " << block;
            }
        }
}
