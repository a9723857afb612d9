/*
 * Runs the renderer on small generated WAV files and judges it by its exit code, its printed
 * output and the files it leaves. Each test writes its inputs under names from fileNamed, calls
 * runRenderer with the arguments, then reads the results back through testwav. Renders are
 * compared bit for bit, which works because a given seed fixes everything random in them. Several
 * tests run the renderer repeatedly on the same files, so the order of steps inside a test
 * matters.
 */
#include "RendererProcess.h"
#include "TestAudioFiles.h"

#include <algorithm>

// Repeatable renders, batches, formats and what the renderer says while and after it runs.
namespace
{
// Half a second of two tones, different for every index, so renders of different inputs differ.
void writeInput (const juce::File& file, int index, float gain = 0.4f, int bits = 24)
{
    juce::WavAudioFormat wav;
    // 22050 samples at 44100 Hz make the half second. The two channels differ as well: for index 0
    // the steps are 0.02 and 0.023 radians per sample, about 140 and 161 Hz, so swapped or merged
    // channels would show up in a comparison.
    testwav::write (wav, file, 2, 22050, 44100.0, [index, gain] (int channel, int i)
    {
        return gain * std::sin ((float) i * (0.02f + 0.01f * (float) index + 0.003f * (float) channel));
    }, bits);
}

// Compares bits, not values within a tolerance. Two results without samples count as different, so
// a comparison cannot pass because nothing was rendered. Only the first two channels are compared,
// and both files must have them.
bool sameSamples (const juce::File& a, const juce::File& b)
{
    const auto first = testwav::read (a), second = testwav::read (b);
    if (first.samples.getNumSamples() == 0 || first.samples.getNumSamples() != second.samples.getNumSamples())
        return false;
    for (int channel = 0; channel < 2; ++channel)
        if (std::memcmp (first.samples.getReadPointer (channel), second.samples.getReadPointer (channel),
                         sizeof (float) * (size_t) first.samples.getNumSamples()) != 0)
            return false;
    return true;
}

// The seed named in a summary line.
juce::String seedIn (const juce::String& output)
{
    // The last occurrence is taken because an output file may itself be called "seed 5.wav".
    // Reading stops at the first character that is not a digit, and the result is empty if no
    // number follows.
    return output.fromLastOccurrenceOf ("seed ", false, false).initialSectionContainingOnly ("0123456789");
}

// Fully wet with random pitch, so that the seed has something to change in the output. The tail
// adds 0.25 s to each half-second input.
const juce::StringArray lively { "--tail", "0.25", "--set", "Mix=100%", "--set", "Pitch Rand=100%", "--set", "Size=60" };
} // namespace

TEST_F (EndToEnd, TheSameSeedGivesTheSameBitsAndEveryRenderSaysItsSeed)
{
    const auto input = fileNamed ("in.wav");
    writeInput (input, 0);

    auto renderInto = [&] (const juce::String& name, juce::StringArray extra)
    {
        extra.addArray ({ input.getFullPathName(), "--out", fileNamed (name).getFullPathName() });
        extra.addArray (lively);
        return runRenderer (extra);
    };

    // With no --seed the renderer picks one itself, and the summary is the only place to learn it.
    // Giving that number back must reproduce the render.
    const auto unseeded = renderInto ("unseeded.wav", {});
    ASSERT_EQ (unseeded.exitCode, 0) << unseeded.output;
    const auto seed = seedIn (unseeded.output);
    ASSERT_TRUE (seed.isNotEmpty()) << unseeded.output;

    ASSERT_EQ (renderInto ("again.wav", { "--seed", seed }).exitCode, 0);
    ASSERT_EQ (renderInto ("seed 5.wav", { "--seed", "5" }).exitCode, 0);
    ASSERT_EQ (renderInto ("seed 5 again.wav", { "--seed", "5" }).exitCode, 0);

    EXPECT_TRUE (sameSamples (fileNamed ("unseeded.wav"), fileNamed ("again.wav")));
    EXPECT_TRUE (sameSamples (fileNamed ("seed 5.wav"), fileNamed ("seed 5 again.wav")));
    // The seed picked for the first render could happen to be 5, and then equal files would be
    // right. The second condition lets that case pass.
    EXPECT_FALSE (sameSamples (fileNamed ("seed 5.wav"), fileNamed ("again.wav")) && seed != "5");
}

TEST_F (EndToEnd, SeveralInputsRenderInOneCallAsEachWouldAlone)
{
    juce::StringArray inputs;
    for (int i = 0; i < 3; ++i)
    {
        const auto input = fileNamed ("in/take " + juce::String (i) + ".wav");
        input.getParentDirectory().createDirectory();
        writeInput (input, i);
        inputs.add (input.getFullPathName());
    }

    juce::StringArray together (inputs);
    // The one seed applies to each input of the batch as it is, not to a sequence running through
    // them: every file must match a render of its input alone with seed 9.
    together.addArray ({ "--out-dir", fileNamed ("together").getFullPathName(), "--seed", "9" });
    together.addArray (lively);
    const auto run = runRenderer (together);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (int i = 0; i < 3; ++i)
    {
        const auto name = "take " + juce::String (i) + ".wav";
        juce::StringArray alone { inputs[i], "--out", fileNamed ("alone/" + name).getFullPathName(), "--seed", "9" };
        alone.addArray (lively);
        ASSERT_EQ (runRenderer (alone).exitCode, 0);

        EXPECT_TRUE (sameSamples (fileNamed ("together/" + name), fileNamed ("alone/" + name))) << name;
        // Half a second of input and 0.25 s of tail give 0.75 s.
        EXPECT_TRUE (run.output.contains (fileNamed ("together/" + name).getFullPathName() + ": 0.75 s")) << run.output;
    }
    // Guards the comparisons above: if the takes all sounded the same, a batch that mixed up its
    // inputs would still pass them.
    EXPECT_FALSE (sameSamples (fileNamed ("together/take 0.wav"), fileNamed ("together/take 1.wav")));
}

// The batch that lost files: one folder, two presets, one --out-dir.
TEST_F (EndToEnd, ASecondBatchIntoTheSameFolderKeepsTheFirstOnesFiles)
{
    const auto input = fileNamed ("take.wav");
    writeInput (input, 0);
    const auto out = fileNamed ("out").getFullPathName();
    const juce::StringArray common { input.getFullPathName(), "--out-dir", out, "--tail", "0", "--seed", "2", "--jobs", "1" };

    auto first = common;
    first.addArray ({ "--preset", "shimmer" });
    ASSERT_EQ (runRenderer (first).exitCode, 0);
    const auto firstModified = fileNamed ("out/take.wav").getLastModificationTime();

    auto second = common;
    second.addArray ({ "--preset", "abyss" });
    const auto refused = runRenderer (second);
    // Code 2 is for a call refused as a whole, unlike the 1 of a batch in which some input failed.
    // The unchanged modification time then shows that the first file was not rewritten.
    EXPECT_EQ (refused.exitCode, 2) << refused.output;
    EXPECT_TRUE (refused.output.contains ("is there already; --overwrite replaces it")) << refused.output;
    EXPECT_EQ (fileNamed ("out/take.wav").getLastModificationTime(), firstModified);

    auto named = second;
    named.addArray ({ "--name", "{input}-{preset}" });
    ASSERT_EQ (runRenderer (named).exitCode, 0);
    // The name carries the preset's own spelling, Abyss, though the command line said abyss.
    EXPECT_TRUE (fileNamed ("out/take-Abyss.wav").existsAsFile());
    EXPECT_FALSE (sameSamples (fileNamed ("out/take.wav"), fileNamed ("out/take-Abyss.wav")));

    auto replaced = second;
    replaced.add ("--overwrite");
    ASSERT_EQ (runRenderer (replaced).exitCode, 0);
    // Same input, seed and preset as the named render, so equal samples prove that take.wav now
    // holds the second preset. Before the overwrite the same two files had to differ.
    EXPECT_TRUE (sameSamples (fileNamed ("out/take.wav"), fileNamed ("out/take-Abyss.wav")));
}

TEST_F (EndToEnd, ABatchRendersWhatItCanAndSaysWhatItCouldNot)
{
    const auto good = fileNamed ("good.wav");
    writeInput (good, 0);
    // The missing file comes first, so the good one is rendered only if the batch carries on after
    // a failure.
    const auto run = runRenderer ({ fileNamed ("missing.wav").getFullPathName(), good.getFullPathName(), "--out-dir",
                                    fileNamed ("out").getFullPathName(), "--tail", "0" });

    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("no such file")) << run.output;
    EXPECT_TRUE (fileNamed ("out/good.wav").existsAsFile());
    EXPECT_FALSE (fileNamed ("out/missing.wav").exists());
}

TEST_F (EndToEnd, TheSummarySaysThePeakAndWhetherTheFormatClippedIt)
{
    // A float input peaking at +3.5 dBFS, passed dry.
    const auto input = fileNamed ("loud.wav");
    // A gain of 1.5 is 20 log10 (1.5) = 3.5 dB above full scale. It takes 32 bits, since an
    // integer file could not hold samples beyond 1.
    writeInput (input, 0, 1.5f, 32);

    struct Case
    {
        const char* format;
        const char* outputContains;
        bool warned;
        float filePeakAtLeast;
    };
    // All three formats report the peak before conversion and warn about it, but only the integer
    // ones clip. Float keeps the 1.5 in the file, while the others stop near 1, hence the lower
    // limits.
    const Case cases[] = {
        { "wav32f", "32-bit float WAV, peak +3.5 dBFS", true, 1.4f },
        { "wav24", "24-bit WAV, peak +3.5 dBFS", true, 0.99f },
        { "flac16", "16-bit FLAC, peak +3.5 dBFS", true, 0.99f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        // The ending has to match the format or the renderer refuses the call. The two WAV cases
        // write to the same file, so a single --out replaces an existing file without --overwrite.
        const auto out = fileNamed ("out").getChildFile (juce::String ("loud.") + (c.format[0] == 'f' ? "flac" : "wav"));
        const auto run = runRenderer ({ input.getFullPathName(), "--out", out.getFullPathName(), "--format", c.format,
                                        "--set", "Mix=0%", "--tail", "0" });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains (c.outputContains)) << run.output;
        EXPECT_EQ (run.output.contains ("CLIPPED"), juce::String (c.format) != "wav32f") << run.output;
        EXPECT_EQ (run.output.contains ("warning: loud."), c.warned) << run.output;
        EXPECT_FALSE (run.output.contains ("real time")) << "progress shown on a pipe";

        const auto written = testwav::read (out);
        EXPECT_GE (written.samples.getMagnitude (0, written.samples.getNumSamples()), c.filePeakAtLeast);
    }
}

TEST_F (EndToEnd, ATerminalSeesTheProgress)
{
    const auto run = runRendererOnATerminal ({ "--demo", "--seconds", "3", "--out", fileNamed ("demo.wav").getFullPathName() });
    // An empty result means the renderer could not be run on a terminal here, which says nothing
    // about its progress display, so the test is skipped, not failed.
    if (! run)
        GTEST_SKIP() << "no pseudo-terminal (script) on this system";

    ASSERT_EQ (run->exitCode, 0) << run->output;
    EXPECT_TRUE (run->output.contains ("x real time")) << run->output;
    EXPECT_TRUE (run->output.contains ("%, ")) << run->output;
    EXPECT_TRUE (run->output.contains ("wrote ")) << run->output;
}

// A 16-bit file of a few kilobytes whose header declares 4 GB renders what it holds, and the
// renderer says so; it used to render 22,369.6 s into an 8.6 GB file without a word.
TEST_F (EndToEnd, AFileShorterThanItDeclaresRendersWhatItHoldsAndSaysSo)
{
    const auto input = fileNamed ("declares 4 GB.wav");
    writeInput (input, 0, 0.4f, 16);
    juce::MemoryBlock bytes;
    ASSERT_TRUE (input.loadFileAsData (bytes));
    const auto* begin = static_cast<const char*> (bytes.getData());
    const char name[] = "data";
    // Finds the offset of the data chunk's size field, the four bytes right after its name. The
    // search ends at name + 4 to leave out the terminating zero of the string.
    const auto dataSize = (size_t) (std::search (begin, begin + bytes.getSize(), name, name + 4) - begin) + 4;
    // Four bytes of 0xff read as 4294967295, the largest size the field can declare. The samples
    // themselves stay untouched.
    for (size_t i = 0; i < 4; ++i)
        static_cast<unsigned char*> (bytes.getData())[dataSize + i] = 0xff;
    ASSERT_TRUE (input.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto output = fileNamed ("out.wav");
    const auto run = runRenderer ({ input.getFullPathName(), "--out", output.getFullPathName(), "--tail", "0" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("holds 22050")) << run.output;
    // With no tail, the output must be exactly as long as the samples really in the file.
    EXPECT_EQ (testwav::read (output).samples.getNumSamples(), 22050);
}
