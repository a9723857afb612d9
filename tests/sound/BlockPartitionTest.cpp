#include "InstructionSets.h"
#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The host decides how long its blocks are, and a user never connects that setting with the
// effect's sound. With the same seed, input and settings, the output must be the same to the
// bit however the audio is cut, at every rate: the fades, gates and tails that are longer at
// the higher rates end in other blocks than at 48 kHz.
namespace
{
constexpr double rates[] = { 44100.0, 48000.0, 88200.0, 192000.0 };
constexpr double defaultRate = 48000.0;
constexpr double seconds = 2.5;

int lengthAt (double rate) { return (int) (seconds * rate); }

struct Settings
{
    const char* name;
    std::vector<std::pair<juce::Identifier, float>> values;
};

const Settings settingsTable[] = {
    { "defaults", {} },
    { "64 grains at random chromatic steps both ways",
      { { ParameterIDs::pitchMode, 0.0f }, { ParameterIDs::pitchRand, 1.0f }, { ParameterIDs::pitchDirection, 0.0f } } },
    { "short reversed rectangles with feedback",
      { { ParameterIDs::size, 30.0f }, { ParameterIDs::reverse, 1.0f }, { ParameterIDs::shape, 0.0f },
        { ParameterIDs::feedback, 0.9f }, { ParameterIDs::mix, 1.0f } } },
    { "long grains, one at a time, full space",
      { { ParameterIDs::size, 1000.0f }, { ParameterIDs::grainCount, 1.0f }, { ParameterIDs::space, 1.0f },
        { ParameterIDs::shape, 1.0f } } },
};

const std::vector<std::vector<int>> cuts { { 1 },    { 7 },    { 64 },
                                           { 1024 }, { 4096 }, { 1, 300, 17, 4096, 64, 999, 2, 513, 2048 } };

std::string describe (const std::vector<int>& lengths)
{
    return "blocks of " + std::to_string (lengths.front()) + (lengths.size() > 1 ? ", ragged" : "");
}

// Prepares the processor for the longest of the lengths and plays the music through it.
juce::AudioBuffer<float> play (DRProcessor& processor, const std::vector<int>& lengths, const sound::Music& music,
                               double rate = defaultRate)
{
    processor.prepareToPlay (rate, *std::max_element (lengths.begin(), lengths.end()));
    const int length = lengthAt (rate);

    juce::AudioBuffer<float> output (2, length);
    for (int i = 0; i < length; ++i)
    {
        output.setSample (0, i, music.left (i));
        output.setSample (1, i, music.right (i));
    }

    juce::MidiBuffer midi;
    for (int start = 0, block = 0; start < length; ++block)
    {
        const int count = std::min (lengths[(size_t) block % lengths.size()], length - start);
        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 2, start, count);
        processor.processBlock (piece, midi);
        start += count;
    }
    return output;
}

juce::AudioBuffer<float> render (const Settings& settings, const std::vector<int>& lengths, const sound::Music& music,
                                 DRInstructionSet set, double rate)
{
    DRProcessor processor;
    for (const auto& [id, value] : settings.values)
        setPlainValue (processor.parameters, id.toString(), value);

    processor.engine->seedRandom (3);
    processor.engine->useInstructionSet (set);
    return play (processor, lengths, music, rate);
}

int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int channel = 0; channel < 2; ++channel)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return i;
    return -1;
}
} // namespace

// In every copy of the hot loops the processor runs: a host on a processor without AVX-512 runs
// other loops, whose vectors and last samples are cut where its blocks end.
using BlockPartitionInEveryCopy = EachInstructionSet;
DRISSEL_FOR_EACH_INSTRUCTION_SET (BlockPartition, BlockPartitionInEveryCopy);

TEST_P (BlockPartitionInEveryCopy, OutputIsTheSameToTheBitWhateverTheBlockLengths)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    for (const double rate : rates)
    {
        SCOPED_TRACE (std::to_string ((int) rate) + " Hz");
        const sound::Music music (rate);
        const int length = lengthAt (rate);

        for (const auto& settings : settingsTable)
        {
            SCOPED_TRACE (settings.name);
            const auto reference = render (settings, { 512 }, music, GetParam(), rate);
            ASSERT_GT (reference.getRMSLevel (0, length / 2, length / 2), 1.0e-3f);

            for (const auto& lengths : cuts)
            {
                SCOPED_TRACE (describe (lengths));
                EXPECT_EQ (firstDifference (render (settings, lengths, music, GetParam(), rate), reference), -1)
                    << "first different sample";
            }
        }
    }
}

// A host prepares again when the user changes its block length or starts an export: the same
// instance then plays the same grains for the same input, its glides starting from where its
// settings stand, however the audio is cut the second time.
TEST (BlockPartition, PreparedAgainAnInstancePlaysTheSameGrains)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const sound::Music music (defaultRate);
    const int length = lengthAt (defaultRate);

    DRProcessor processor;
    for (const auto& [id, value] : settingsTable[2].values)
        setPlainValue (processor.parameters, id.toString(), value);

    const auto first = play (processor, { 512 }, music);
    ASSERT_GT (first.getRMSLevel (0, length / 2, length / 2), 1.0e-3f);
    EXPECT_EQ (firstDifference (play (processor, { 512 }, music), first), -1);
    EXPECT_EQ (firstDifference (play (processor, { 7, 1000 }, music), first), -1);
}
