// Replays the fuzzer's seed corpus (and anything it has been given since) through the same
// check the fuzzer applies.
#include "../StateInput.h"
#include "shell/DRParameterValues.h"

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
    ASSERT_GE (files.size(), 4) << corpusFolder().getFullPathName();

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
    for (const auto& file : corpusFolder().findChildFiles (juce::File::findFiles, false, "seed-*"))
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        ASSERT_NE (xml, nullptr) << file.getFileName();
        (xml->getChildByName ("audio") != nullptr ? frozen : live)++;
    }
    EXPECT_GE (frozen, 2);
    EXPECT_GE (live, 1);
}

namespace
{
void runNoise (DRProcessor& p, int blocks)
{
    juce::Random random (3);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
        p.processBlock (block, midi);
    }
}

void save (DRProcessor& p, const juce::String& name)
{
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    corpusFolder().getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize());
}
} // namespace

// Writes the seed corpus; run by hand after a change of the state format:
//   FuzzCorpusTests --gtest_also_run_disabled_tests --gtest_filter='*WriteSeeds*'
TEST (StateCorpus, DISABLED_WriteSeeds)
{
    juce::ScopedJuceInitialiser_GUI juce;

    DRProcessor live;
    live.prepareToPlay (48000.0, 512);
    setPlainValue (live.parameters, "Size", 400.0f);
    setPlainValue (live.parameters, "Pitch Mode", 0.0f);
    save (live, "seed-live");

    DRProcessor frozen;
    frozen.prepareToPlay (48000.0, 512);
    runNoise (frozen, 100);
    setPlainValue (frozen.parameters, "Freeze", 1.0f);
    runNoise (frozen, 2);
    save (frozen, "seed-frozen-one-second");

    // Small rings keep the fuzzer fast where the WAV reader is concerned.
    for (int length : { 64, 7 })
    {
        juce::MemoryBlock bytes;
        frozen.getStateInformation (bytes);
        auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        auto* audio = xml->getChildByName ("audio");
        juce::AudioBuffer<float> ring (2, length);
        for (int i = 0; i < length; ++i)
        {
            ring.setSample (0, i, (float) i / (float) length);
            ring.setSample (1, i, -(float) i / (float) length);
        }
        audio->deleteAllTextElements();
        audio->addTextElement (DRCaptureWav::encode (ring, 48000.0));
        audio->setAttribute ("position", length / 2);
        juce::AudioProcessor::copyXmlToBinary (*xml, bytes);
        corpusFolder().getChildFile ("seed-frozen-" + juce::String (length) + "-samples").replaceWithData (bytes.getData(), bytes.getSize());
    }
}
