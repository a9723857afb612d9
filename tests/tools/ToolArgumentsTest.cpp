/*
 * Checks how a command line is taken apart: numbers within limits, options with values, a single
 * path, and the request for help. Bad input is expected as a toolargs::BadArguments exception,
 * which problemOf turns into its message so that the exact wording can be compared. An
 * ArgumentList is read from front to back, so the order of the calls in a test is part of what it
 * checks.
 */
#include "ToolArguments.h"

#include <gtest/gtest.h>

namespace
{
// Runs the call and returns the message of its BadArguments, or "(accepted)" when nothing was
// thrown. An exception of another type passes through and fails the test.
std::string problemOf (const std::function<void()>& read)
{
    try
    {
        read();
    }
    catch (const toolargs::BadArguments& problem)
    {
        return problem.what();
    }
    return "(accepted)";
}
} // namespace

TEST (ToolArguments, NumbersAreWrittenOutInFullAndWithinTheirLimits)
{
    // The limits themselves are allowed: "1e1" is exactly the upper one, 10.
    for (const auto& [text, value] : std::initializer_list<std::pair<const char*, double>> {
             { "2", 2.0 }, { "0.5", 0.5 }, { "1e1", 10.0 }, { "-1", -1.0 } })
        EXPECT_EQ (toolargs::numberFrom (text, "N", -5.0, 10.0), value) << text;

    // Besides plain non-numbers these cover trailing characters, values that are not finite, a
    // number too large for a double, and one step beyond each limit.
    for (const char* text : { "", "abc", "2x", "inf", "nan", "1e400", "11", "-6" })
        EXPECT_EQ (problemOf ([&] { toolargs::numberFrom (text, "N", -5.0, 10.0); }),
                   "N takes a number from -5 to 10, not \"" + std::string (text) + "\"");
}

TEST (ToolArguments, OptionsTakeTheirValuesAndSayWhatIsMissing)
{
    // next() hands out the option and the reader after it takes the argument that follows. The
    // second --width has 2.5, which lies within 1 to 1000 but is not whole.
    toolargs::ArgumentList arguments ({ "--width", "300", "--seconds", "2.5", "--width", "2.5", "--name" });
    EXPECT_EQ (arguments.next(), "--width");
    EXPECT_EQ (arguments.wholeNumberOf ("--width", 1, 1000), 300);
    EXPECT_EQ (arguments.next(), "--seconds");
    EXPECT_EQ (arguments.numberOf ("--seconds", 0.0, 10.0), 2.5);
    arguments.next();
    EXPECT_EQ (problemOf ([&] { arguments.wholeNumberOf ("--width", 1, 1000); }),
               "--width takes a whole number from 1 to 1000, not \"2.5\"");
    // The refused 2.5 counts as taken, so this step is meant to reach --name, the last argument,
    // with nothing left for its value.
    arguments.next();
    EXPECT_EQ (problemOf ([&] { arguments.valueOf ("--name"); }), "--name needs a value");
}

TEST (ToolArguments, APathIsOneArgumentThatIsNoOption)
{
    const struct
    {
        // The outcome is the path when the arguments are accepted and the message when they are
        // not. A lone "-" counts as a path although it starts like an option.
        std::vector<std::string> arguments;
        std::string outcome;
    } cases[] = {
        { { "folder" }, "folder" },
        { {}, "give one argument, the folder" },
        { { "-" }, "-" },
        { { "--folder" }, "unknown option \"--folder\"" },
        { { "one", "two" }, "unexpected argument \"two\"" },
    };

    for (const auto& c : cases)
    {
        toolargs::ArgumentList arguments (c.arguments);
        std::string outcome;
        const auto problem = problemOf ([&] { outcome = arguments.requiredPath ("the folder"); });
        EXPECT_EQ (problem == "(accepted)" ? outcome : problem, c.outcome);
    }

    // With no arguments requiredPath complains, but optionalPath returns an empty optional.
    toolargs::ArgumentList none (std::vector<std::string> {});
    EXPECT_FALSE (none.optionalPath().has_value());
}

TEST (ToolArguments, HelpIsAskedForAnywhere)
{
    EXPECT_TRUE (toolargs::ArgumentList ({ "a", "--help" }).asksForHelp());
    EXPECT_TRUE (toolargs::ArgumentList ({ "-h" }).asksForHelp());
    // The whole word has to match, not just its beginning.
    EXPECT_FALSE (toolargs::ArgumentList ({ "--helpful" }).asksForHelp());
}
