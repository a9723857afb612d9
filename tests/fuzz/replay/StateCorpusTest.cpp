// Replays the fuzzer's seed corpus (and anything it has been given since) through the same
// check the fuzzer applies.
#include "../StateInput.h"

#include <gtest/gtest.h>

namespace
{
juce::File corpusFolder()
{
    return juce::File (DRISSEL_FUZZ_CORPUS);
}
} // namespace

TEST (StateCorpus, EveryStoredStateLeavesThePluginWorking)
{
    const auto files = corpusFolder().findChildFiles (juce::File::findFiles, false);
    // A missing or empty folder would otherwise pass, since the loop below would check nothing.
    ASSERT_GE (files.size(), 4) << corpusFolder().getFullPathName();

    // One processor takes all the files in turn, as in the fuzzer, so each state lands on what the
    // previous one left behind.
    StateInput input;
    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        EXPECT_EQ (input.apply (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize()), "")
            << file.getFileName();
    }
}

TEST (StateCorpus, SeedsHoldFrozenAndLiveStates)
{
    int frozen = 0, live = 0;
    // The pattern leaves out inputs added under other names, so only the written seeds are
    // counted.
    for (const auto& file : corpusFolder().findChildFiles (juce::File::findFiles, false, "seed-*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        // A state counts as frozen when it carries an "audio" element, the recording itself.
        ASSERT_NE (xml, nullptr) << file.getFileName();
        (xml->getChildByName ("audio") != nullptr ? frozen : live)++;
    }
    EXPECT_GE (frozen, 2);
    EXPECT_GE (live, 1);
}
