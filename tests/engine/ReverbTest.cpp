#include "InstructionSets.h"
#include "engine/DRReverb.h"

#include <gtest/gtest.h>

using ReverbLoops = EachInstructionSet;
DRISSEL_FOR_EACH_INSTRUCTION_SET (Reverb, ReverbLoops);

// The reverb works in pieces cut at every delay's wrap; whatever the rate, the block lengths,
// the parameter glides and the copy of its loops, it must give exactly what the framework's
// reverb gives sample by sample.
TEST_P (ReverbLoops, SameSamplesAsTheFrameworksReverb)
{
    juce::Reverb::Parameters room;
    room.roomSize = 1.0f;
    room.damping = 0.5f;
    room.wetLevel = 0.33f;
    room.dryLevel = 0.4f;
    room.width = 1.0f;

    juce::Reverb::Parameters other = room;
    other.roomSize = 0.3f;
    other.damping = 0.9f;
    other.width = 0.4f;

    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const int blockLength : { 1, 7, 100, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, blocks of " << blockLength);

            juce::Reverb reference;
            reference.setSampleRate (rate);
            reference.setParameters (room);
            DRReverb reverb;
            reverb.useInstructionSet (GetParam());
            reverb.prepare (rate);
            reverb.setParameters (room);

            juce::Random noise (3);
            std::vector<float> a (2 * (size_t) blockLength), b (a.size());

            for (int block = 0; block * blockLength < (int) rate / 2; ++block)
            {
                // A glide to other settings halfway, and silence for the last quarter.
                if (block * blockLength >= (int) rate / 4 && block * blockLength - blockLength < (int) rate / 4)
                {
                    reference.setParameters (other);
                    reverb.setParameters (other);
                }
                const bool silent = block * blockLength >= (int) (rate * 0.375);

                for (auto& x : a)
                    x = silent ? 0.0f : noise.nextFloat() - 0.5f;
                b = a;

                reference.processStereo (a.data(), a.data() + blockLength, blockLength);
                reverb.processStereo (b.data(), b.data() + blockLength, blockLength);

                for (size_t i = 0; i < a.size(); ++i)
                    ASSERT_EQ (a[i], b[i]) << "block " << block << " sample " << i;
            }
        }
}
