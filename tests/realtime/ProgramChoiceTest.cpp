#include "RealtimeFixture.h"

#include "shell/DRPresetBank.h"
#include "shell/ParameterIDs.h"

#include <thread>

// A host may choose a program from its audio thread (the framework's program-change parameter
// reaches setCurrentProgram from wherever the host sets it). There the choice must neither
// touch the heap nor wait for a lock that the message thread may hold.
namespace
{
class ProgramChoice : public RealtimeFixture
{
protected:
    // Chooses the program on a thread of its own, the way an audio thread would, counting
    // that thread's heap traffic.
    AllocationCounter::Counts chooseAwayFromTheMessageThread (int index)
    {
        AllocationCounter::Counts counts;
        std::thread audio ([&]
        {
            AllocationCounter::arm();
            processor.setCurrentProgram (index);
            counts = AllocationCounter::disarm();
        });
        audio.join();
        return counts;
    }
};

// Holds a parameter's listener locks the way the message thread does while it tells the
// listeners of a change: a listener that waits until released.
struct SlowListener final : juce::AudioProcessorValueTreeState::Listener
{
    void parameterChanged (const juce::String&, float) override
    {
        entered.signal();
        release.wait (10000);
    }

    juce::WaitableEvent entered, release;
};
} // namespace

TEST_F (ProgramChoice, NeitherAllocatesNorFreesOnTheAudioThread)
{
    for (int index = 0; index <= numPresets; ++index)
    {
        const int chosen = index % numPresets;
        SCOPED_TRACE (presetBank[chosen].name);
        EXPECT_TRUE (noHeapTraffic (chooseAwayFromTheMessageThread (chosen)));
        EXPECT_TRUE (noHeapTraffic (process (blocksPerChange)));
    }
    EXPECT_TRUE (outputStayedFinite);
}

TEST_F (ProgramChoice, DoesNotWaitForTheLocksOfAParameterBeingChanged)
{
    SlowListener slow;
    processor.parameters.addParameterListener (ParameterIDs::mix.toString(), &slow);

    // Another thread changes Mix and is held inside the listener call, its locks taken.
    std::thread editing ([&] { processor.parameters.getParameter (ParameterIDs::mix.toString())->setValueNotifyingHost (0.9f); });
    ASSERT_TRUE (slow.entered.wait (10000));

    juce::WaitableEvent chosen;
    std::thread audio ([&]
    {
        processor.setCurrentProgram (1);
        chosen.signal();
    });
    const bool finishedWhileHeld = chosen.wait (5000);
    slow.release.signal();
    audio.join();
    editing.join();
    processor.parameters.removeParameterListener (ParameterIDs::mix.toString(), &slow);

    EXPECT_TRUE (finishedWhileHeld) << "the choice waited for the lock of a parameter another thread was changing";
    EXPECT_EQ (processor.getCurrentProgram(), 1);
}
