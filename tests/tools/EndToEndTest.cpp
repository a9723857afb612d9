/*
 * Runs the built renderer as a separate process and judges it by its exit status, its printed text
 * and the files it leaves behind. The paths come from the EndToEnd fixture's folder, which is made
 * before each test and deleted after it, so nothing carries over from one test to the next. Inputs
 * are written with testwav::write and renders are read back with testwav::read. The preset test
 * compares the program's lists and its saved state with the presetBank compiled into the test
 * itself.
 */
#include "RendererProcess.h"
#include "TestAudioFiles.h"

#include "PresetNames.h"
#include "shell/DRPresetBank.h"

#include <gtest/gtest.h>


TEST_F (EndToEnd, AMonoFileComesOutStereoWithTheTailAdded)
{
    // The space in the name shows that a path reaches the program as one argument.
    const auto input = fileNamed ("mono in.wav");
    // The folder "out" does not exist yet, so the render has to create it.
    const auto output = fileNamed ("out/rendered.wav");
    const double rate = 44100.0;
    const int length = 22050;
    testwav::write (input, 1, length, rate, [] (int, int i) { return 0.3f * std::sin ((float) i * 0.05f); });

    // The change at 0.25 s is sample 11025, which is 36.75 blocks of 300, and the input ends after
    // 73.5 blocks. Neither falls on a multiple of the block size, so a render that worked only in
    // whole blocks would not fit.
    const auto run = runRenderer ({ input.getFullPathName(), "--out", output.getFullPathName(), "--tail", "0.5",
                                    "--block", "300", "--set", "Mix=100%", "--at", "0.25", "Freeze=on" });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = testwav::read (output);
    EXPECT_EQ (rendered.samples.getNumChannels(), 2);
    // 22050 samples of input and 22050 of tail make 44100.
    EXPECT_EQ (rendered.samples.getNumSamples(), length + (int) (0.5 * rate));
    EXPECT_EQ (rendered.sampleRate, rate);
    // No format was asked for, so 32-bit float is what a WAV gets by default.
    EXPECT_EQ (rendered.bitsPerSample, 32u);
    EXPECT_TRUE (rendered.floatingPoint);
}

TEST_F (EndToEnd, TheDemoNeedsNoFiles)
{
    const auto output = fileNamed ("demo.wav");
    const auto run = runRenderer ({ "--demo", "--seconds", "1", "--rate", "32000", "--tail", "0.25", "--out",
                                    output.getFullPathName() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto rendered = testwav::read (output);
    EXPECT_EQ (rendered.samples.getNumChannels(), 2);
    // 1 s and a tail of 0.25 s at 32000 Hz: 32000 + 8000 samples.
    EXPECT_EQ (rendered.samples.getNumSamples(), 40000);
    // The peak over both channels, so a file of the right length that holds only silence fails.
    EXPECT_GT (rendered.samples.getMagnitude (0, rendered.samples.getNumSamples()), 0.01f);
}

TEST_F (EndToEnd, FailuresExitWithTheirCodeAndAMessage)
{
    // The file exists but holds plain text, so it must be refused for its content and not as
    // missing. It serves again below as a state that is not one.
    const auto notAudio = fileNamed ("not audio.wav");
    notAudio.replaceWithText ("hello");
    const auto stereo = fileNamed ("stereo.wav");
    testwav::write (stereo, 2, 100, 48000.0, [] (int, int) { return 0.0f; });
    const auto quad = fileNamed ("quad.wav");
    testwav::write (quad, 4, 100, 48000.0, [] (int, int) { return 0.0f; });
    // A plain file standing where the output path needs a folder, so nothing can be created
    // beneath it.
    const auto blocker = fileNamed ("a file");
    blocker.replaceWithText ("in the way of a folder");
    const auto out = fileNamed ("out.wav").getFullPathName();

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        // Only a fragment of the message, so that the wording around it can change without
        // breaking the test.
        const char* messageContains;
    };
    // Status 1 goes with a file that cannot be read, used or written, and 2 with arguments that
    // cannot be accepted. The stereo input is 100 samples at 48 kHz, about 2 ms, so a change at 9
    // s lies far past it. Naming the input as the output counts as a bad argument, although both
    // paths are good by themselves.
    const Case cases[] = {
        { { notAudio.getFullPathName(), "--out", out }, 1, "not an audio file" },
        { { fileNamed ("missing.wav").getFullPathName(), "--out", out }, 1, "no such file" },
        { { quad.getFullPathName(), "--out", out }, 1, "unsupported channel count" },
        { { stereo.getFullPathName(), "--out", blocker.getChildFile ("x.wav").getFullPathName() }, 1, "cannot write" },
        { { stereo.getFullPathName(), "--out", out, "--set", "Wobble=3" }, 2, "unknown parameter \"Wobble\"" },
        { { stereo.getFullPathName(), "--out", out, "--set", "Mix=2" }, 2, "from 0 to 1" },
        { { stereo.getFullPathName(), "--out", out, "--at", "9", "Freeze=on" }, 2, "beyond the end" },
        { { "--demo", "--out", out, "--bogus" }, 2, "unknown option" },
        { { "--demo" }, 2, "--out" },
        { { stereo.getFullPathName(), "--out", out, "--state", notAudio.getFullPathName() }, 1, "not a state saved by Drissel" },
        { { stereo.getFullPathName(), "--out", out, "--state", fileNamed ("missing.state").getFullPathName() }, 1, "no such file" },
        { { stereo.getFullPathName(), "--out", stereo.getFullPathName() }, 2, "would replace its input" },
        { { stereo.getFullPathName(), quad.getFullPathName(), "--out-dir", fileNamed ("d").getFullPathName(), "--out", out }, 2, "not both" },
    };

    for (const auto& c : cases)
    {
        const auto run = runRenderer (c.arguments);
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        EXPECT_EQ (run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE (run.output.contains (c.messageContains)) << run.output;
    }
    // Looked at once after all the cases, most of which share this path, so a failure here does
    // not tell which case wrote the file.
    EXPECT_FALSE (juce::File (out).exists()) << "a failed render left a file behind";
}

TEST_F (EndToEnd, HelpListsEveryParameter)
{
    const auto run = runRenderer ({ "--help" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // "35%" is a value and not a name, so the help has to show values as well, in the form that
    // --set reads.
    for (const char* name : { "Freeze", "Grain Count", "Size", "Pitch Mode", "Feedback", "Mix", "35%" })
        EXPECT_TRUE (run.output.contains (name)) << name;
}

// The presets in the bank's order, one a line, name and description apart by a tab; a name
// the bank does not hold is refused with the list, as bad arguments.
TEST_F (EndToEnd, PresetsAreListedAndChosenByName)
{
    const auto listed = runRenderer ({ "--list-presets" });
    ASSERT_EQ (listed.exitCode, 0) << listed.output;
    // Trimmed first, as a newline at the end would count as one more, empty line.
    const auto lines = juce::StringArray::fromLines (listed.output.trimEnd());
    // A different count ends the test here, before lines and presets are paired by index.
    ASSERT_EQ (lines.size(), numPresets);
    for (int i = 0; i < numPresets; ++i)
        EXPECT_EQ (lines[i], juce::String (presetBank[i].name) + "\t" + presetBank[i].description);

    const auto help = runRenderer ({ "--help" });
    for (const auto& preset : presetBank)
        EXPECT_TRUE (help.output.contains (preset.name) && help.output.contains (preset.description)) << preset.name;

    const auto wrong = runRenderer ({ "--demo", "--out", fileNamed ("x.wav").getFullPathName(), "--preset", "Shimer" });
    EXPECT_EQ (wrong.exitCode, 2);
    for (const auto& preset : presetBank)
        EXPECT_TRUE (wrong.output.contains (preset.name)) << preset.name;
    EXPECT_FALSE (fileNamed ("x.wav").exists());

    // The preset first, then --set on top: the saved state holds both.
    const auto state = fileNamed ("chosen.xml");
    // The name is given in small letters and looked up below as "Smear", so the choice must not
    // depend on letter case.
    const auto chosen = runRenderer ({ "--demo", "--seconds", "0.2", "--tail", "0", "--out", fileNamed ("y.wav").getFullPathName(),
                                       "--preset", "smear", "--set", "Mix=10%", "--save-state", state.getFullPathName() });
    ASSERT_EQ (chosen.exitCode, 0) << chosen.output;
    const auto xml = juce::parseXML (state);
    ASSERT_NE (xml, nullptr);
    // Finds a parameter by its id among the children of the state's first element. A missing id
    // gives -1, which lies outside the ranges of Size, Feedback and Mix, so it cannot pass for a
    // saved value.
    const auto valueOf = [&xml] (const juce::String& id)
    {
        for (auto* parameter : xml->getChildElement (0)->getChildIterator())
            if (parameter->getStringAttribute ("id") == id)
                return parameter->getDoubleAttribute ("value");
        return -1.0;
    };
    // The bank must hold a preset of this name, as the result of the lookup is dereferenced
    // directly.
    const auto& smear = presetBank[*render::presetNamed ("Smear")];
    EXPECT_NEAR (valueOf ("Size"), smear.sizeMs, 1.0e-3);
    EXPECT_NEAR (valueOf ("Feedback"), smear.feedback, 1.0e-6);
    EXPECT_NEAR (valueOf ("Mix"), 0.1, 1.0e-6);
}
