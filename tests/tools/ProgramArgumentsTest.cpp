// Every command-line program of the project, run as a user would: --help prints the usage and
// exits 0; bad arguments get a message that says what is wrong, one hint, and exit status 2.
#include "RendererProcess.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
// The name is what the cases below look a program up by; the path of its executable comes from a
// macro.
struct Program
{
    const char* name;
    const char* path;
};

// Programs whose macro is undefined drop out of the list, and the cases that name them are passed
// over. One macro guards all three bench entries, so the three have to be defined together or this
// does not compile.
const Program programs[] = {
    { "drissel-render", DRISSEL_PROGRAM_DRISSEL_RENDER },
    { "drissel-gallery", DRISSEL_PROGRAM_DRISSEL_GALLERY },
    { "drissel-presets", DRISSEL_PROGRAM_DRISSEL_PRESETS },
    { "drissel-state-seeds", DRISSEL_PROGRAM_DRISSEL_STATE_SEEDS },
    { "drissel-vst3-presets", DRISSEL_PROGRAM_DRISSEL_VST3_PRESETS },
#ifdef DRISSEL_PROGRAM_DRISSEL_BENCH
    { "drissel-bench", DRISSEL_PROGRAM_DRISSEL_BENCH },
    { "drissel-editor-bench", DRISSEL_PROGRAM_DRISSEL_EDITOR_BENCH },
    { "drissel-state-bench", DRISSEL_PROGRAM_DRISSEL_STATE_BENCH },
#endif
#ifdef DRISSEL_PROGRAM_DRISSEL_RESAMPLER_BENCH
    { "drissel-resampler-bench", DRISSEL_PROGRAM_DRISSEL_RESAMPLER_BENCH },
#endif
#ifdef DRISSEL_PROGRAM_DRISSEL_MODULE_MEMORY
    { "drissel-module-memory", DRISSEL_PROGRAM_DRISSEL_MODULE_MEMORY },
#endif
};

// Returns null for a program that is not in this configuration's list, so callers check before
// using the path. The name has to match exactly, letter case included.
const Program* programNamed (const juce::String& name)
{
    for (const auto& program : programs)
        if (name == program.name)
            return &program;
    return nullptr;
}

// Each search resumes just past the previous hit, so hits do not overlap: a "--help" found at 1 is
// followed by a search from 7.
int timesContained (const juce::String& text, const juce::String& part)
{
    int count = 0;
    for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + part.length(), part))
        ++count;
    return count;
}
} // namespace

TEST (ProgramArguments, HelpPrintsTheUsageAndWritesNothing)
{
    // A program that mistook the option for a relative path would leave a file or folder of that
    // name in the working directory, which is where the check below looks.
    const auto here = juce::File::getCurrentWorkingDirectory();
    for (const auto& program : programs)
    {
        SCOPED_TRACE (program.name);
        for (const char* help : { "--help", "-h" })
        {
            const auto run = runProgram (program.path, { help });
            EXPECT_EQ (run.exitCode, 0) << run.output;
            EXPECT_TRUE (run.output.containsIgnoreCase ("usage:")) << run.output;
            const auto takenForAPath = here.getChildFile (help);
            EXPECT_FALSE (takenForAPath.exists()) << "the help option was taken for a path";
            takenForAPath.deleteRecursively(); // so that the next program is judged on its own
        }
    }
}

TEST (ProgramArguments, BadArgumentsSayWhatIsWrongWithOneHintAndExitStatus2)
{
    // Programs are named by text rather than by path, so that a case can stay in the table when
    // its program is not built. The number cases separate different rules: a width of 12 is
    // outside 275 to 1100, 300.5 is inside but not whole, and "inf" and "0" are refused although
    // both can be read as numbers. An empty argument list tests the programs that need exactly one
    // argument.
    const struct
    {
        const char* program;
        juce::StringArray arguments;
        const char* messageContains;
    } cases[] = {
        { "drissel-render", { "--bogus" }, "unknown option \"--bogus\"" },
        { "drissel-render", { "--demo", "--out", "x.wav", "--seconds", "abc" }, "--seconds takes a number" },
        { "drissel-render", { "--demo" }, "no output" },
        { "drissel-gallery", { "--bogus" }, "unknown option \"--bogus\"" },
        { "drissel-gallery", { "one", "two" }, "unexpected argument \"two\"" },
        { "drissel-presets", { "--set", "Sise=3" }, "unknown parameter \"Sise\"" },
        { "drissel-presets", { "--set", "Size=3" }, "from 30 to 1000 ms" },
        { "drissel-presets", { "--only", "nosuch" }, "--only takes one of Default, Shimmer" },
        { "drissel-presets", { "--only" }, "--only needs a value" },
        { "drissel-presets", { "--seed", "x" }, "--seed takes a number" },
        { "drissel-presets", { "--bogus" }, "unknown option \"--bogus\"" },
        { "drissel-state-seeds", {}, "give one argument" },
        { "drissel-state-seeds", { "--force", "folder" }, "unknown option \"--force\"" },
        { "drissel-state-seeds", { "folder", "more" }, "unexpected argument \"more\"" },
        { "drissel-vst3-presets", {}, "give one argument" },
        { "drissel-vst3-presets", { "--force", "folder" }, "unknown option \"--force\"" },
        { "drissel-bench", { "--bogus" }, "unknown option \"--bogus\"" },
        { "drissel-bench", { "--seconds" }, "--seconds needs a value" },
        { "drissel-bench", { "--seconds", "abc" }, "--seconds takes a number" },
        { "drissel-bench", { "--seconds", "inf" }, "--seconds takes a number" },
        { "drissel-bench", { "--seconds", "0" }, "--seconds takes a number" },
        { "drissel-bench", { "--scenario", "no such thing" }, "no scenario named \"no such thing\"" },
        { "drissel-bench", { "--peer", "no-such-peer.csd" }, "--peer names no file" },
        { "drissel-bench", { "--cpu", "1.5" }, "--cpu takes a whole number" },
        { "drissel-bench", { "--instruction-set", "sse9" }, "--instruction-set takes portable, avx2 or avx512" },
        { "drissel-editor-bench", { "--width", "12" }, "--width takes a number from 275 to 1100" },
        { "drissel-editor-bench", { "--width", "300.5" }, "--width takes a whole number" },
        { "drissel-editor-bench", { "--seconds", "many" }, "--seconds takes a number" },
        { "drissel-editor-bench", { "extra" }, "unexpected argument \"extra\"" },
        { "drissel-state-bench", { "extra" }, "unexpected argument \"extra\"" },
        { "drissel-resampler-bench", { "abc" }, "SECONDS takes a number" },
        { "drissel-resampler-bench", { "2", "nothing" }, "no candidate's name contains \"nothing\"" },
        { "drissel-resampler-bench", { "2", "drissel", "price" }, "the third argument can only be \"cost\"" },
        { "drissel-resampler-bench", { "2", "drissel", "cost", "more" }, "at most three arguments" },
        { "drissel-module-memory", {}, "give one argument" },
        { "drissel-module-memory", { "--bundle" }, "unknown option \"--bundle\"" },
    };

    for (const auto& c : cases)
    {
        const auto* program = programNamed (c.program);
        if (program == nullptr)
            continue; // not built in this configuration
        // The trace adds the whole command to each failure message, since all cases share the same
        // checks.
        SCOPED_TRACE (juce::String (c.program) + " " + c.arguments.joinIntoString (" "));

        const auto run = runProgram (program->path, c.arguments);
        // Status 2 is kept for bad arguments; the preset sheet test below expects 1 for a path
        // that cannot be written.
        EXPECT_EQ (run.exitCode, 2) << run.output;
        EXPECT_TRUE (run.output.contains (c.messageContains)) << run.output;
        // None of the cases passes --help itself, so the count is that of the hints: 0 would mean
        // none was given, 2 that it was repeated.
        EXPECT_EQ (timesContained (run.output, "--help"), 1) << run.output;
    }
}

// Before minutes of rendering, not after them.
TEST (ProgramArguments, ThePresetSheetIsRefusedAtOnceWhereItCannotBeWritten)
{
    // Linux's /proc is a virtual file system in which no ordinary folder can be made, even by
    // root, so this fails whoever runs the test.
    const auto run = runProgram (DRISSEL_PROGRAM_DRISSEL_PRESETS, { "--sheet", "/proc/no-such-place/sheet.png" });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (run.output.contains ("cannot write /proc/no-such-place/sheet.png")) << run.output;
    // A loudness figure in the output would mean that rendering had begun before the path was
    // tried.
    EXPECT_FALSE (run.output.contains ("LUFS")) << run.output;
}

TEST (ProgramArguments, TheResamplerBenchNamesItsCandidatesInAnyLetterCase)
{
    const auto* program = programNamed ("drissel-resampler-bench");
    // GTEST_SKIP leaves the test and reports it as skipped, so the null program is not reached
    // below.
    if (program == nullptr)
        GTEST_SKIP() << "drissel-resampler-bench is built only with libsoxr";

    // The arguments are the seconds, part of a candidate's name and the word "cost". A hundredth
    // of a second keeps the run short, and both words are in a letter case other than the usual
    // one.
    const auto run = runProgram (program->path, { "0.01", "DRISSEL", "Cost" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (run.output.contains ("polyphase kernels (Drissel)")) << run.output;
    // The candidate that does not match must be absent, or the name would not have filtered
    // anything.
    EXPECT_FALSE (run.output.contains ("libsoxr")) << run.output;
}

// The fixture gives the test a folder of its own, where both inputs are written and which is
// removed afterwards.
TEST_F (EndToEnd, ABadSettingSharedByABatchIsReportedForEachInputWithOneHint)
{
    // The inputs are valid, a tenth of a second of silence each (4800 samples at 48000 Hz), so the
    // unknown parameter is the one thing to complain about.
    for (const char* name : { "a.wav", "b.wav" })
        testwav::write (fileNamed (name), 2, 4800, 48000.0, [] (int, int) { return 0.0f; });

    const auto run = runRenderer ({ fileNamed ("a.wav").getFullPathName(), fileNamed ("b.wav").getFullPathName(),
                                    "--out-dir", fileNamed ("out").getFullPathName(), "--set", "Loudness=11" });
    EXPECT_EQ (run.exitCode, 2) << run.output;
    // Two inputs, so the name appears twice, once for each, while the hint is given once for the
    // whole batch.
    EXPECT_EQ (timesContained (run.output, "Loudness"), 2) << run.output;
    EXPECT_EQ (timesContained (run.output, "--help"), 1) << run.output;
}
