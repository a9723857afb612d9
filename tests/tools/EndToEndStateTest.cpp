#include "RendererProcess.h"
#include "TestAudioFiles.h"

#include "shell/DRParameterValues.h"
#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"

// A sound made in a host, rendered in batch, and taken back to the host.
namespace
{
constexpr double rate = 44100.0;
constexpr int block = 256;

// What a host stores for a processor frozen on a second of noise, with a few settings of its own.
juce::MemoryBlock frozenStateFromAHost()
{
    DRProcessor processor;
    processor.prepareToPlay (rate, block);
    setPlainValue (processor.parameters, ParameterIDs::size, 480.0f);
    setPlainValue (processor.parameters, ParameterIDs::pitchMode, 3.0f);

    juce::Random noise (8);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    for (int b = 0; b < 260; ++b)
    {
        if (b == 200)
            setPlainValue (processor.parameters, ParameterIDs::freeze, 1.0f);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                buffer.setSample (c, i, noise.nextFloat() - 0.5f);
        processor.processBlock (buffer, midi);
    }

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state)
{
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}
} // namespace

TEST_F (EndToEnd, AStateFromAHostIsRenderedAndSavedBackWithItsFrozenSecond)
{
    const auto hostState = frozenStateFromAHost();
    const auto stateFile = fileNamed ("project.state");
    ASSERT_TRUE (stateFile.replaceWithData (hostState.getData(), hostState.getSize()));

    const auto input = fileNamed ("in.wav");
    testwav::write (input, 2, 11025, rate, [] (int, int i) { return 0.3f * std::sin ((float) i * 0.05f); });

    const auto saved = fileNamed ("after/render.state");
    const auto run = runRenderer ({ input.getFullPathName(), "--out", fileNamed ("out.wav").getFullPathName(), "--state",
                                    stateFile.getFullPathName(), "--set", "Mix=100%", "--save-state",
                                    saved.getFullPathName(), "--tail", "0.5" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Read back by the processor's own restore, as the host would.
    juce::MemoryBlock savedBytes;
    ASSERT_TRUE (saved.loadFileAsData (savedBytes));
    DRProcessor reopened;
    reopened.prepareToPlay (rate, block);
    reopened.setStateInformation (savedBytes.getData(), (int) savedBytes.getSize());

    const std::pair<juce::StringRef, float> expected[] = {
        { ParameterIDs::size, 480.0f }, { ParameterIDs::pitchMode, 3.0f }, { ParameterIDs::freeze, 1.0f }, { ParameterIDs::mix, 1.0f },
    };
    for (const auto& [id, value] : expected)
        EXPECT_FLOAT_EQ (plainValueOf (*reopened.parameters.getParameter (id)), value) << juce::String (id);

    // The frozen second went through the render untouched: the same WAV image at the same place.
    const auto before = documentOf (hostState), after = documentOf (savedBytes);
    ASSERT_NE (before, nullptr);
    ASSERT_NE (after, nullptr);
    const auto* audioBefore = before->getChildByName ("audio");
    const auto* audioAfter = after->getChildByName ("audio");
    ASSERT_NE (audioBefore, nullptr);
    ASSERT_NE (audioAfter, nullptr);
    EXPECT_EQ (audioAfter->getStringAttribute ("position"), audioBefore->getStringAttribute ("position"));
    EXPECT_TRUE (audioAfter->getAllSubText() == audioBefore->getAllSubText());

    // And the frozen sound is what the grains played: the render is not silent though the input's
    // recording never reached the capture.
    const auto rendered = testwav::read (fileNamed ("out.wav"));
    EXPECT_GT (rendered.samples.getRMSLevel (0, 11025, 11025), 0.01f);
}

// Semitones are read in the mode they will meet: an --at to fifths before an --at Pitch makes
// that a fifths step, while the render starts with the --set step of octaves.
TEST_F (EndToEnd, PitchInSemitonesFollowsThePitchModeItMeets)
{
    const auto saved = fileNamed ("after.state");
    const auto run = runRenderer ({ "--demo", "--seconds", "0.5", "--tail", "0.1", "--out",
                                    fileNamed ("out.wav").getFullPathName(), "--set", "Pitch=+7", "--at", "0.3",
                                    "Pitch=-14", "--at", "0.2", "Pitch Mode=fifths", "--save-state",
                                    saved.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("note: Pitch Mode \"octaves\" has no step +7; Pitch took the nearest, +12"))
        << run.output;
    EXPECT_FALSE (run.output.contains ("has no step -14")) << run.output;

    juce::MemoryBlock savedBytes;
    ASSERT_TRUE (saved.loadFileAsData (savedBytes));
    DRProcessor reopened;
    reopened.setStateInformation (savedBytes.getData(), (int) savedBytes.getSize());
    auto& pitch = *reopened.parameters.getParameter (ParameterIDs::pitch);
    EXPECT_EQ (pitch.getCurrentValueAsText(), "-14");
    EXPECT_NEAR (plainValueOf (pitch), 1.0f / 6.0f * 2.0f - 1.0f, 1.0e-6f);
}

TEST_F (EndToEnd, AStateRendersWithItsInstancesSeedUnlessOneIsGiven)
{
    auto document = documentOf (frozenStateFromAHost());
    ASSERT_NE (document, nullptr);
    document->setAttribute ("seed", "424242");
    // Not frozen, so that the grains play from what the render feeds in.
    for (auto* parameter : document->getChildElement (0)->getChildIterator())
        if (parameter->getStringAttribute ("id") == "Freeze")
            parameter->setAttribute ("value", 0.0);
    const auto stateFile = fileNamed ("project.xml");
    ASSERT_TRUE (document->writeTo (stateFile));

    const auto input = fileNamed ("in.wav");
    testwav::write (input, 2, 22050, rate, [] (int c, int i) { return 0.3f * std::sin ((float) i * (c == 0 ? 0.05f : 0.031f)); });

    const auto render = [&] (const juce::String& name, juce::StringArray extra)
    {
        juce::StringArray arguments { input.getFullPathName(), "--out", fileNamed (name).getFullPathName(),
                                      "--state", stateFile.getFullPathName(), "--set", "Mix=100%", "--tail", "0.5" };
        arguments.addArray (extra);
        const auto run = runRenderer (arguments);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return std::make_pair (testwav::read (fileNamed (name)).samples, run.output);
    };

    const auto [first, firstSummary] = render ("first.wav", {});
    const auto [second, secondSummary] = render ("second.wav", {});
    const auto [given, givenSummary] = render ("given.wav", { "--seed", "7" });
    EXPECT_TRUE (firstSummary.contains ("seed 424242")) << firstSummary;
    EXPECT_TRUE (givenSummary.contains ("seed 7")) << givenSummary;

    const auto same = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
            return false;
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), sizeof (float) * (size_t) a.getNumSamples()) != 0)
                return false;
        return true;
    };
    EXPECT_TRUE (same (first, second));
    EXPECT_FALSE (same (first, given));
}

// --size draws the window at that width, its height by the fixed aspect ratio, and leaves the
// width the state stores alone.
TEST_F (EndToEnd, TheScreenshotTakesTheWidthAskedFor)
{
    struct Case
    {
        const char* size; // nullptr: not given
        int width, height;
    };
    for (const auto& c : { Case { nullptr, 550, 525 }, Case { "275", 275, 262 }, Case { "1100", 1100, 1050 } })
    {
        const auto picture = fileNamed ("editor.png"), state = fileNamed ("after.xml");
        juce::StringArray arguments { "--demo", "--seconds", "0.2", "--tail", "0", "--out", fileNamed ("out.wav").getFullPathName(),
                                      "--screenshot", picture.getFullPathName(), "--save-state", state.getFullPathName() };
        if (c.size != nullptr)
            arguments.addArray ({ "--size", c.size });
        const auto run = runRenderer (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto image = juce::ImageFileFormat::loadFrom (picture);
        EXPECT_EQ (image.getWidth(), c.width) << (c.size ? c.size : "default");
        EXPECT_EQ (image.getHeight(), c.height) << (c.size ? c.size : "default");
        const auto saved = juce::XmlDocument::parse (state);
        ASSERT_NE (saved, nullptr);
        EXPECT_EQ (saved->getIntAttribute ("editorWidth"), 550);
    }
}
