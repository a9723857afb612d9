/*
 * Starts a program, collects all it prints and returns that with its exit status. The three public
 * functions differ only in the command line they build for runCommand.
 */
#include "RendererProcess.h"

namespace
{
RendererRun runCommand (const juce::StringArray& command)
{
    juce::ChildProcess process;
    // -1 marks a run that gave no exit status of its own; the output then says why.
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, "could not start " + command[0] };

    RendererRun run;
    // Read to the end before waiting, so that a program with much to print does not stall on a
    // full pipe. The two minutes below start only after that.
    run.output = process.readAllProcessOutput();
    if (! process.waitForProcessToFinish (120000))
    {
        process.kill();
        return { -1, "timed out" };
    }
    run.exitCode = (int) process.getExitCode();
    return run;
}
} // namespace

RendererRun runProgram (const juce::String& executable, const juce::StringArray& arguments)
{
    juce::StringArray command { executable };
    command.addArray (arguments);
    return runCommand (command);
}

RendererRun runRenderer (const juce::StringArray& arguments)
{
    return runProgram (DRISSEL_RENDER_EXECUTABLE, arguments);
}

std::optional<RendererRun> runRendererOnATerminal (const juce::StringArray& arguments)
{
    // script takes the command as one string for a shell, so each argument is quoted to survive
    // spaces.
    juce::StringArray quoted { juce::String (DRISSEL_RENDER_EXECUTABLE).quoted ('\'') };
    for (const auto& argument : arguments)
        quoted.add (argument.quoted ('\''));

    // --return passes the renderer's exit status on; the typescript itself is thrown away.
    auto run = runCommand ({ "script", "--quiet", "--return", "--command", quoted.joinIntoString (" "), "/dev/null" });
    // Matches the text runCommand returns when a start fails; the two must change together.
    if (run.output.startsWith ("could not start"))
        return std::nullopt;
    return run;
}
