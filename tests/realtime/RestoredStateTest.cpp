#include "RealtimeFixture.h"

#include <string>

namespace
{
class RestoredState : public RealtimeFixture
{
};
} // namespace

// A host restores a project's state on its message thread while the plug-in plays. A state that
// keeps another seed starts the grains afresh from it behind a program change's fade, played on
// the audio thread; a frozen one brings its own second of capture. Neither may touch the heap
// there, through the fade, the new seed's grains or the restored ring.
TEST_F (RestoredState, PlaysOnWithoutTouchingTheHeap)
{
    for (const bool frozen : { false, true })
        for (int seed = 1; seed <= 12; ++seed)
        {
            SCOPED_TRACE (std::string (frozen ? "frozen" : "running") + ", seed " + std::to_string (seed));
            juce::MemoryBlock state;
            {
                DRProcessor other;
                other.prepareToPlay (sampleRate, preparedBlock);
                other.engine->seedRandom (seed * 7919);
                // A second of audio in its capture, then frozen or not.
                juce::AudioBuffer<float> block (2, preparedBlock);
                juce::MidiBuffer midi;
                juce::Random random (seed);
                for (int b = 0; b < juce::roundToInt (sampleRate / preparedBlock) + 1; ++b)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int i = 0; i < preparedBlock; ++i)
                            block.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
                    other.processBlock (block, midi);
                }
                setFromMessageThread (other, { "Freeze", frozen ? 1.0f : 0.0f });
                other.getStateInformation (state);
            }

            processor.setStateInformation (state.getData(), (int) state.getSize());
            ASSERT_EQ (processor.engine->getRandomSeed(), seed * 7919);
            EXPECT_TRUE (noHeapTraffic (process (blocksPerChange)));
        }
    EXPECT_TRUE (outputStayedFinite);
}
