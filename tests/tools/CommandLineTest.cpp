/*
 * Checks the renderer's command line parser without rendering anything. A line of text is split
 * into words the way a shell would do it, then handed to parseCommandLine, which gives back either
 * filled RenderOptions or a String saying why it refused. Tests of good lines go through accepted,
 * which turns a refusal into a test failure; tests that expect a refusal look at the result
 * themselves. The tests share no state, so they can run in any order.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using render::parseCommandLine;
using render::RenderOptions;

namespace
{
// Stands in for the shell, so that a test can write its arguments as one line. Spaces separate
// words except inside double quotes: --state "a b.state" gives the two words --state and a
// b.state.
juce::StringArray words (const char* line)
{
    juce::StringArray result;
    result.addTokens (line, " ", "\"");
    result.trim();
    // Repeated spaces would otherwise leave empty words, which the parser would see as arguments.
    // The empty line of the refusal test becomes an empty array here.
    result.removeEmptyStrings();
    // The split keeps the quotation marks on a quoted word, so they are taken off afterwards, as a
    // shell would before a program sees its arguments.
    for (auto& word : result)
        word = word.unquoted();
    return result;
}

// The options of a line that must parse. A refusal is recorded as a failure with its reason, but
// the test goes on with default options, so further failed expectations after a refusal may only
// be its consequences.
RenderOptions accepted (const char* line)
{
    auto result = parseCommandLine (words (line));
    if (auto* why = std::get_if<juce::String> (&result))
        ADD_FAILURE() << line << " was refused: " << *why;
    return std::get_if<RenderOptions> (&result) != nullptr ? std::get<RenderOptions> (result) : RenderOptions {};
}
} // namespace

TEST (CommandLine, DefaultsOfAPlainFileRender)
{
    const auto options = accepted ("in.flac --out out.wav");
    EXPECT_EQ (options.inputPaths, juce::StringArray ({ "in.flac" }));
    EXPECT_EQ (options.outputPath, "out.wav");
    // No format was asked for, so this one is worked out from the output's .wav ending.
    EXPECT_EQ (render::formatOf (options), render::OutputFormat::wav32f);
    EXPECT_FALSE (options.seed.has_value());
    EXPECT_TRUE (options.statePath.isEmpty());
    EXPECT_TRUE (options.saveStatePath.isEmpty());
    EXPECT_FALSE (options.demo);
    EXPECT_EQ (options.blockSize, 512);
    EXPECT_DOUBLE_EQ (options.tailSeconds, 2.0);
    EXPECT_FALSE (options.sampleRate.has_value());
    EXPECT_FALSE (options.lengthLimit.has_value());
    EXPECT_FALSE (options.instructionSet.has_value());
    EXPECT_TRUE (options.assignments.isEmpty());
    EXPECT_TRUE (options.timedAssignments.empty());
}

// Every copy of the hot loops the processor runs, for checking that they give the same samples.
TEST (CommandLine, TakesEachInstructionSetTheProcessorRuns)
{
    for (const auto set : { DRInstructionSet::portable, DRInstructionSet::avx2, DRInstructionSet::avx512 })
    {
        const auto line = juce::String ("--demo --out a.wav --instruction-set ") + nameOfInstructionSet (set);
        auto result = parseCommandLine (words (line.toRawUTF8()));
        // Both outcomes are checked, so the test holds on any processor: a set it runs must be
        // stored, and one it lacks must be refused at parsing. Getting the wrong alternative makes
        // std::get throw, which also fails the test.
        if (processorRuns (set))
            EXPECT_EQ (std::get<RenderOptions> (result).instructionSet, set) << line;
        else
            EXPECT_TRUE (std::get<juce::String> (result).contains ("does not run")) << line;
    }
}

// Also covers the edges of what is accepted: a tail of zero, the largest seed (2147483648 is
// refused further down), and a format name and file ending in capitals. Assignments are kept as
// the text given, so whether Mix=50% names a real parameter and value is not settled by these
// expectations.
TEST (CommandLine, ReadsEveryOption)
{
    const auto options = accepted ("--demo --rate 44100 --seconds 3.5 --block 64 --tail 0 --out x.WAV "
                                   "--set \"Pitch Mode=fifths\" --set Mix=50% --at 2.5 Freeze=on --at 0 \"Size=40\" "
                                   "--format WAV24 --seed 2147483647 --state \"a b.state\" --save-state c.xml");
    EXPECT_TRUE (options.demo);
    EXPECT_EQ (options.format, render::OutputFormat::wav24);
    EXPECT_EQ (options.seed, 2147483647);
    EXPECT_EQ (options.statePath, "a b.state");
    EXPECT_EQ (options.saveStatePath, "c.xml");
    EXPECT_EQ (options.outputPath, "x.WAV");
    EXPECT_EQ (options.sampleRate, 44100.0);
    EXPECT_EQ (options.lengthLimit, 3.5);
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_DOUBLE_EQ (options.tailSeconds, 0.0);
    EXPECT_EQ (options.assignments, juce::StringArray ({ "Pitch Mode=fifths", "Mix=50%" }));
    // Each --at takes two words, a time and an assignment. The list keeps the order of the command
    // line and is not sorted by time: 2.5 s stays ahead of 0 s.
    ASSERT_EQ (options.timedAssignments.size(), 2u);
    EXPECT_DOUBLE_EQ (options.timedAssignments[0].seconds, 2.5);
    EXPECT_EQ (options.timedAssignments[0].assignment, "Freeze=on");
    EXPECT_DOUBLE_EQ (options.timedAssignments[1].seconds, 0.0);
    EXPECT_EQ (options.timedAssignments[1].assignment, "Size=40");
}

TEST (CommandLine, SeveralInputsGoToAFolder)
{
    // The folder option stands between the inputs on purpose: it takes only the next word, and the
    // words after it are inputs again, in their order.
    const auto options = accepted ("a.wav --out-dir renders b.aiff c.flac");
    EXPECT_EQ (options.inputPaths, juce::StringArray ({ "a.wav", "b.aiff", "c.flac" }));
    EXPECT_EQ (options.outputFolder, "renders");
    EXPECT_TRUE (options.outputPath.isEmpty());
}

TEST (CommandLine, ABatchTakesItsJobsNamesAndLeaveToOverwrite)
{
    const auto plain = accepted ("a.wav b.wav --out-dir d");
    EXPECT_FALSE (plain.jobs.has_value());
    EXPECT_FALSE (plain.overwrite);
    // The pattern is stored with its placeholders unfilled. By default an output is named after
    // its input alone, so two presets rendered into one folder would want the same file name.
    EXPECT_EQ (plain.namePattern, "{input}");

    const auto asked = accepted ("a.wav b.wav --out-dir d --jobs 3 --overwrite --name {input}-{preset}");
    EXPECT_EQ (asked.jobs, 3);
    EXPECT_TRUE (asked.overwrite);
    EXPECT_EQ (asked.namePattern, "{input}-{preset}");
    EXPECT_EQ (accepted ("a.wav --out-dir d -j 1").jobs, 1);
}

// An explicit --format decides; without one, the ending of --out does, in any case of letters. A
// folder has no ending to go by and gets 32-bit float WAV. The two must agree on the file type, so
// --format can change the bit depth of out.wav but cannot make it FLAC.
TEST (CommandLine, TheFormatIsTheOneAskedForOrTheOneTheOutputNames)
{
    struct Case
    {
        const char* line;
        render::OutputFormat format;
    };
    const Case cases[] = {
        { "in.wav --out out.wav", render::OutputFormat::wav32f },
        { "in.wav --out out.FLAC", render::OutputFormat::flac24 },
        { "in.wav --out-dir d", render::OutputFormat::wav32f },
        { "in.wav --out out.wav --format wav16", render::OutputFormat::wav16 },
        { "in.wav --out out.flac --format flac16", render::OutputFormat::flac16 },
        { "a.wav b.wav --out-dir d --format flac24", render::OutputFormat::flac24 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (render::formatOf (accepted (c.line)), c.format) << c.line;
}

TEST (CommandLine, HelpNeedsNoInputOrOutput)
{
    // The last two lines have an input but no output, which would be refused if help were not
    // asked for.
    for (const char* line : { "--help", "-h", "--demo --help", "in.wav --help" })
        EXPECT_TRUE (accepted (line).showHelp) << line;
}

// A preset is stored as its index in the list, so these numbers depend on the order of the
// presets: moving one changes what is expected here. No preset given is an empty optional, which
// differs from asking for Default, index 0.
TEST (CommandLine, PresetsByNameInAnyCase)
{
    EXPECT_FALSE (accepted ("--demo --out a.wav").preset.has_value());
    EXPECT_EQ (accepted ("--demo --out a.wav --preset Default").preset, 0);
    EXPECT_EQ (accepted ("--demo --out a.wav --preset \"sub cloud\"").preset, 2);
    EXPECT_EQ (accepted ("--demo --out a.wav --preset SHIMMER --set Mix=10%").preset, 1);
    for (const char* line : { "--list-presets", "--list-presets --demo", "in.wav --list-presets" })
        EXPECT_TRUE (accepted (line).listPresets) << line;
}

TEST (CommandLine, RefusesBadArgumentsWithAReason)
{
    struct Case
    {
        const char* line;
        const char* reasonContains;
    };
    // Where the reason is spelled out, its wording and limits are part of the test; where only the
    // option's name is given, the message may change as long as it names the option at fault.
    // Numbers must be whole words of plain decimal: 2s, 0x10 and nan are all refused.
    const Case cases[] = {
        { "", "no input" },
        { "--out a.wav", "no input" },
        { "in.wav", "no output: give --out FILE.wav or --out-dir FOLDER" },
        { "in.wav --out", "--out needs a value" },
        { "in.wav --out a.mp3", "--out must name a .wav or .flac file" },
        { "in.wav --out a.wav --format flac24", "--format flac24 writes .flac files" },
        { "in.wav --out a.flac --format wav32f", "--format wav32f writes .wav files" },
        { "in.wav --out a.wav --format mp3", "--format takes one of wav16, wav24, wav32f, flac16, flac24" },
        { "in.wav --out a.wav --out-dir d", "not both" },
        { "in.wav --demo --out a.wav", "not both" },
        { "a.wav b.wav --out c.wav", "several inputs need --out-dir" },
        { "a.wav b.wav --out-dir d --save-state s.state", "--save-state" },
        { "a.wav b.wav --out-dir d --screenshot s.png", "--screenshot" },
        { "in.wav --out a.wav --size 400", "--size sets the width of the --screenshot" },
        { "in.wav --out a.wav --screenshot s.png --size 2000", "--size takes a whole number from 275 to 1100" },
        { "in.wav --out a.wav --screenshot s.png --size 400.5", "--size" },
        { "in.wav --out a.wav --name {preset}", "--name names the files in --out-dir" },
        { "a.wav b.wav --out-dir d --jobs 0", "--jobs takes a whole number from 1 to 1024" },
        { "a.wav b.wav --out-dir d --jobs two", "--jobs" },
        { "in.wav --out a.wav --seed -1", "--seed takes a whole number from 0 to 2147483647" },
        { "in.wav --out a.wav --seed 1.5", "--seed" },
        { "in.wav --out a.wav --seed 2147483648", "--seed" },
        { "in.wav --out a.wav --state", "--state needs a value" },
        { "in.wav --out a.wav --rate 48000", "--rate applies to --demo only" },
        { "--demo --out a.wav --block 0", "--block takes a whole number from 1 to 65536" },
        { "--demo --out a.wav --block 12.5", "--block" },
        { "--demo --out a.wav --block many", "--block" },
        { "--demo --out a.wav --tail -1", "--tail" },
        { "--demo --out a.wav --tail 2s", "--tail" },
        { "--demo --out a.wav --rate 100", "--rate" },
        { "--demo --out a.wav --rate 0x10", "--rate" },
        { "--demo --out a.wav --seconds 0", "--seconds" },
        { "--demo --out a.wav --seconds nan", "--seconds" },
        { "--demo --out a.wav --at -1 Freeze=on", "--at" },
        { "--demo --out a.wav --at 2", "--at 2 needs a value" },
        { "--demo --out a.wav --set", "--set needs a value" },
        { "--demo --out a.wav --loud", "unknown option \"--loud\"" },
        { "--demo --out a.wav --preset", "--preset needs a value" },
        { "--demo --out a.wav --preset Nope", "--preset takes one of Default, Shimmer, Sub Cloud" },
        { "--demo --out a.wav --instruction-set sse4",
          "--instruction-set takes portable, avx2 or avx512, not \"sse4\"" },
        { "--demo --out a.wav --instruction-set", "--instruction-set needs a value" },
    };

    for (const auto& c : cases)
    {
        auto result = parseCommandLine (words (c.line));
        const auto* why = std::get_if<juce::String> (&result);
        // Has to stop the test rather than just record a failure, since the reason is dereferenced
        // next. One line wrongly accepted therefore hides the results of the cases after it.
        ASSERT_NE (why, nullptr) << "accepted: " << c.line;
        EXPECT_TRUE (why->contains (c.reasonContains)) << c.line << " -> " << *why;
    }
}
