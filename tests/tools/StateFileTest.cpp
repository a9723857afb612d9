/*
 * Checks that a processor's state survives loading and saving through the render functions, and
 * that a refusal comes with its reason. The yardstick is stateOf: two processors, or one at two
 * moments, count as equal when getStateInformation gives the same bytes. The fixture makes
 * processors with changed settings in madeInAHost and untouched ones in fresh, so a load that did
 * nothing could not pass for a good one. Files go into a temporary folder that TearDown removes
 * after each test.
 */
#include "StateFile.h"

#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

juce::MemoryBlock stateOf (DRProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// The XML document inside the bytes a host stores.
juce::MemoryBlock textInside (const juce::MemoryBlock& state)
{
    // Eight bytes come before the text and one closing byte after it, so a state of 100 bytes
    // gives the 91 from offset 8 to offset 98. Sizes are unsigned: with fewer than nine bytes the
    // subtraction would wrap round to a huge length.
    return { juce::addBytesToPointer (state.getData(), 8), state.getSize() - 9 };
}

class StateFile : public ::testing::Test
{
protected:
    // A processor far from its defaults; frozen on a second of noise if asked.
    std::unique_ptr<DRProcessor> madeInAHost (bool frozen)
    {
        auto processor = std::make_unique<DRProcessor>();
        processor->prepareToPlay (rate, block);
        processor->editorWidth = 700;
        setPlainValue (processor->parameters, ParameterIDs::size, 480.0f);
        setPlainValue (processor->parameters, ParameterIDs::pitchMode, 3.0f);
        setPlainValue (processor->parameters, ParameterIDs::mix, 0.9f);

        if (frozen)
        {
            // The fixed seed gives the same noise on every run; less 0.5, the samples lie between
            // -0.5 and 0.5.
            juce::Random noise (3);
            juce::AudioBuffer<float> buffer (2, block);
            juce::MidiBuffer midi;
            for (int b = 0; b < 120; ++b)
            {
                // Blocks 0 to 99 send in 51200 samples first, 1.07 seconds at 48 kHz. The last 20
                // blocks run with the parameter on, so the processor has processed audio since the
                // change when its state is taken.
                if (b == 100)
                    setPlainValue (processor->parameters, ParameterIDs::freeze, 1.0f);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < block; ++i)
                        buffer.setSample (c, i, noise.nextFloat() - 0.5f);
                processor->processBlock (buffer, midi);
            }
        }
        return processor;
    }

    // A processor as a host has it when it opens a project: made and prepared, not yet playing.
    static std::unique_ptr<DRProcessor> fresh()
    {
        auto processor = std::make_unique<DRProcessor>();
        processor->prepareToPlay (rate, block);
        return processor;
    }

    juce::File fileNamed (const juce::String& name) const { return folder.getFile().getChildFile (name); }

    // The folder may hold files by now, and TemporaryFile's own clean-up does not delete a folder
    // with contents.
    void TearDown() override { folder.getFile().deleteRecursively(); }

    // Only reserves a unique path: nothing exists there until a test creates it.
    juce::TemporaryFile folder;
};
} // namespace

TEST_F (StateFile, LoadsTheBytesAHostStoresOrTheXmlInsideThem)
{
    for (bool frozen : { false, true })
    {
        const auto saved = stateOf (*madeInAHost (frozen));
        // Guards the test itself: without captured audio in the frozen state, both rounds of the
        // loop would check the same thing.
        ASSERT_EQ (textInside (saved).toString().contains ("<audio"), frozen);

        auto marked = juce::MemoryBlock ("\xEF\xBB\xBF", 3);
        marked.append (textInside (saved).getData(), textInside (saved).getSize());
        const std::pair<const char*, juce::MemoryBlock> forms[] = {
            { "bytes", saved }, { "XML", textInside (saved) }, { "XML with a byte-order mark", marked }
        };

        for (const auto& [form, bytes] : forms)
        {
            SCOPED_TRACE (juce::String (form) + (frozen ? ", frozen" : ""));
            // A new processor for each form, so that what one form loaded cannot hide the failure
            // of the next.
            auto processor = fresh();
            EXPECT_EQ (render::loadState (*processor, bytes), std::nullopt);
            EXPECT_EQ (stateOf (*processor), saved);
        }
    }
}

TEST_F (StateFile, SavesWhatTheProcessorSavesAsBytesOrAsXml)
{
    for (bool frozen : { false, true })
    {
        auto processor = madeInAHost (frozen);
        const auto saved = stateOf (*processor);

        // Nothing has made the "project" folder, so saving here also requires saveStateFile to
        // create missing parents. The two names differ in extension, which decides between bytes
        // and XML.
        const auto bytesFile = fileNamed ("project/drissel.state");
        const auto xmlFile = fileNamed ("drissel.xml");
        ASSERT_EQ (render::saveStateFile (*processor, bytesFile), std::nullopt);
        ASSERT_EQ (render::saveStateFile (*processor, xmlFile), std::nullopt);

        juce::MemoryBlock bytes, text;
        ASSERT_TRUE (bytesFile.loadFileAsData (bytes));
        ASSERT_TRUE (xmlFile.loadFileAsData (text));
        EXPECT_EQ (bytes, saved);
        EXPECT_EQ (text, textInside (saved));
        EXPECT_TRUE (xmlFile.loadFileAsString().startsWith ("<?xml"));
    }
}

TEST_F (StateFile, RefusesWhatIsNoStateAndLeavesTheProcessorAsItWas)
{
    juce::MemoryBlock truncated = stateOf (*madeInAHost (false));
    // The start of the state stays intact and its end is lost, as in a file that was cut short.
    truncated.setSize (truncated.getSize() / 2);
    juce::MemoryBlock wav;
    {
        // The inner scope matters: the writer owns the stream, and destroying both at the closing
        // brace completes the contents of wav before the cases copy it.
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::MemoryOutputStream (wav, false), rate, 2, 24, {}, 0));
    }

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        const char* reasonContains;
    };
    // The first four are not readable as a state at all; the last two are well-formed XML and must
    // get the other reason. The lengths 5, 36 and 26 leave out the literals' terminating zero.
    const Case cases[] = {
        { "nothing", {}, "not a state saved by Drissel" },
        { "text", juce::MemoryBlock ("hello", 5), "not a state saved by Drissel" },
        { "a WAV file", wav, "not a state saved by Drissel" },
        { "half a state", truncated, "not a state saved by Drissel" },
        { "another document", juce::MemoryBlock ("<?xml version=\"1.0\"?><plugin a=\"1\"/>", 36), "holds no Drissel parameters" },
        { "a state without parameters", juce::MemoryBlock ("<state editorWidth=\"300\"/>", 26), "holds no Drissel parameters" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = madeInAHost (false);
        const auto before = stateOf (*processor);

        const auto why = render::loadState (*processor, c.bytes);
        ASSERT_TRUE (why.has_value());
        EXPECT_TRUE (why->contains (c.reasonContains)) << *why;
        // A load that applied part of a document before refusing it would show here: the last case
        // offers an editorWidth of 300 against the 700 set by madeInAHost.
        EXPECT_EQ (stateOf (*processor), before);
    }
}

TEST_F (StateFile, SaysWhyAFileCannotBeReadOrWritten)
{
    const auto missing = render::readStateFile (fileNamed ("missing.state"));
    ASSERT_TRUE (std::holds_alternative<juce::String> (missing));
    EXPECT_TRUE (std::get<juce::String> (missing).contains ("no such file"));

    // A folder under the file's own name blocks the write without relying on permissions.
    // createDirectory also makes the parent folder, which does not exist yet.
    ASSERT_TRUE (fileNamed ("folder.state").createDirectory());
    auto processor = fresh();
    const auto why = render::saveStateFile (*processor, fileNamed ("folder.state"));
    ASSERT_TRUE (why.has_value());
    EXPECT_TRUE (why->contains ("it is a folder")) << *why;
}
