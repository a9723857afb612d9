#include "CommandLine.h"
#include "DemoPhrase.h"
#include "EditorScreenshot.h"
#include "HelpText.h"
#include "Numbers.h"
#include "ParameterAssignment.h"
#include "Renderer.h"
#include "StereoSource.h"
#include "WavOutput.h"

#include "shell/DRProcessor.h"

#include <iostream>

namespace
{
enum ExitCode
{
    success = 0,
    fileFailure = 1,
    badArguments = 2
};

// Inputs longer than this report their progress.
constexpr double progressThresholdSeconds = 10.0;

int fail (ExitCode code, const juce::String& message)
{
    std::cerr << "drissel-render: " << message << "\n";
    if (code == badArguments)
        std::cerr << "drissel-render: --help lists the options and parameters\n";
    return code;
}

std::variant<std::unique_ptr<render::StereoSource>, juce::String> openSource (const render::RenderOptions& options)
{
    if (options.demo)
    {
        const double rate = options.sampleRate.value_or (render::defaultDemoRate);
        const double seconds = options.lengthLimit.value_or (render::defaultDemoSeconds);
        return render::makeBufferSource (render::makeDemoPhrase (rate, seconds), rate);
    }
    return render::openFileSource (juce::File::getCurrentWorkingDirectory().getChildFile (options.inputPath));
}

// Reads every --set and --at against the processor; --set ones are applied at once.
std::optional<juce::String> readAssignments (DRProcessor& processor, const render::RenderOptions& options,
                                             double sampleRate, render::RenderPlan& plan)
{
    for (const auto& text : options.assignments)
    {
        auto result = render::parseAssignment (processor, text);
        if (auto* why = std::get_if<juce::String> (&result))
            return *why;
        std::get<render::ParameterAssignment> (result).apply();
    }

    const auto totalSamples = plan.inputSamples + plan.tailSamples;
    for (const auto& timed : options.timedAssignments)
    {
        auto result = render::parseAssignment (processor, timed.assignment);
        if (auto* why = std::get_if<juce::String> (&result))
            return *why;

        const auto sample = (juce::int64) std::llround (timed.seconds * sampleRate);
        if (sample >= totalSamples)
            return "--at " + render::formatNumber (timed.seconds) + " lies beyond the end of the render, which lasts "
                 + render::formatNumber ((double) totalSamples / sampleRate) + " s";
        plan.changes.push_back ({ sample, std::get<render::ParameterAssignment> (result) });
    }
    return std::nullopt;
}

render::ProgressCallback progressPrinter (double inputSeconds)
{
    if (inputSeconds <= progressThresholdSeconds)
        return {};

    return [lastTenth = 0] (double share) mutable
    {
        const int tenth = (int) (share * 10.0);
        if (tenth > lastTenth)
        {
            lastTenth = tenth;
            std::cerr << "drissel-render: " << tenth * 10 << "%\n";
        }
    };
}

int run (const juce::StringArray& arguments)
{
    auto parsed = render::parseCommandLine (arguments);
    if (auto* why = std::get_if<juce::String> (&parsed))
        return fail (badArguments, *why);
    const auto& options = std::get<render::RenderOptions> (parsed);

    DRProcessor processor;

    if (options.showHelp)
    {
        std::cout << render::helpText (processor);
        return success;
    }

    auto opened = openSource (options);
    if (auto* why = std::get_if<juce::String> (&opened))
        return fail (fileFailure, *why);
    auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
    const double sampleRate = source.getSampleRate();

    render::RenderPlan plan;
    plan.blockSize = options.blockSize;
    plan.inputSamples = source.getLengthInSamples();
    if (options.lengthLimit)
        plan.inputSamples = std::min (plan.inputSamples, (juce::int64) std::llround (*options.lengthLimit * sampleRate));
    plan.tailSamples = (juce::int64) std::llround (options.tailSeconds * sampleRate);

    if (const auto why = readAssignments (processor, options, sampleRate, plan))
        return fail (badArguments, *why);

    auto created = render::WavOutput::create (juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath),
                                              sampleRate);
    if (auto* why = std::get_if<juce::String> (&created))
        return fail (fileFailure, *why);
    auto& output = *std::get<std::unique_ptr<render::WavOutput>> (created);

    const auto sink = [&output] (const juce::AudioBuffer<float>& buffer, int numSamples)
    { return output.write (buffer, numSamples); };

    if (! render::render (processor, source, plan, sink, progressPrinter ((double) plan.inputSamples / sampleRate)))
        return fail (fileFailure, "reading the input or writing \"" + output.getTarget().getFullPathName() + "\" failed");

    juce::String error;
    if (! output.commit (error))
        return fail (fileFailure, error);

    std::cerr << "drissel-render: wrote " << output.getTarget().getFullPathName() << " ("
              << render::formatNumber ((double) (plan.inputSamples + plan.tailSamples) / sampleRate) << " s, "
              << render::formatNumber (sampleRate) << " Hz, stereo, 24-bit)\n";

    if (options.screenshotPath.isNotEmpty())
    {
        const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (options.screenshotPath);
        if (const auto why = render::writeEditorScreenshot (processor, target))
            return fail (fileFailure, *why);
        std::cerr << "drissel-render: wrote " << target.getFullPathName() << "\n";
    }
    return success;
}
} // namespace

int main (int argc, char* argv[])
{
    // The parameter tree runs a timer, which needs JUCE's message system; no display is opened.
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments);
}
