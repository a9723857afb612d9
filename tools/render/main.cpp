/*
 * Runs the command-line renderer from arguments to exit status. The free function run settles the
 * options, the state, the seed and the output names, in that order, then hands them to a Call,
 * which keeps them constant for its jobs. Call measures the inputs first, then gives runBatch
 * callbacks that create a job, report its result and redraw the progress line. Messages go to
 * standard error; the help and the preset listing go to standard output.
 */
#include "CommandLine.h"
#include "EditorScreenshot.h"
#include "HelpText.h"
#include "OutputNames.h"
#include "PresetNames.h"
#include "ProcessorCount.h"
#include "ProgressMeter.h"
#include "RenderJob.h"
#include "StateFile.h"
#include "TerminalProgress.h"

#include <iostream>
#include <utility>

namespace
{
using render::ExitCode;

void say (const juce::String& message) { std::cerr << "drissel-render: " << message << "\n"; }

// Bad arguments get a hint where to look, once per call, however many inputs share them.
void sayBadArguments (const juce::String& message)
{
    static bool hinted = false;
    say (message);
    // exchange returns the old value while setting the flag, so only the first call gets past this
    // test.
    if (! std::exchange (hinted, true))
        say ("--help lists the options and parameters");
}

// One run of the tool over all its inputs; keeps the worst exit status met.
class Call
{
public:
    explicit Call (render::SharedSettings s) : settings (std::move (s)) {}

    ExitCode fail (ExitCode code, const juce::String& message)
    {
        if (code == render::badArguments)
            sayBadArguments (message);
        else
            say (message);
        // This relies on the numeric order of the ExitCode values: a higher one counts as worse,
        // and a later, milder failure does not lower the result.
        worst = std::max (worst, code);
        return code;
    }

    // The two arrays run in parallel: outputs[i] belongs to inputs[i], so they must have the same
    // length and order.
    ExitCode run (const juce::Array<juce::File>& inputs, const juce::Array<juce::File>& outputs)
    {
        // Each input is opened once up front for its length, so the progress covers the whole call.
        double totalSeconds = 0.0;
        std::vector<bool> readable;
        for (const auto& input : inputs)
        {
            // The source is released at the end of each turn, so a long list of inputs does not
            // keep all its files open.
            auto opened = render::openInput (input, settings.options);
            // Recorded before the failure branch can skip ahead, so that readable has an entry for
            // each input and its indices match.
            readable.push_back (std::holds_alternative<std::unique_ptr<render::StereoSource>> (opened));
            if (auto* why = std::get_if<juce::String> (&opened))
            {
                fail (render::fileFailure, *why);
                continue;
            }
            const auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
            const auto plan = render::planFor (source, settings.options);
            // Summed in seconds because inputs may differ in sample rate: 441000 samples and a
            // tail of 88200 at 44100 Hz add 12.
            totalSeconds += (double) (plan.inputSamples + plan.tailSamples) / source.getSampleRate();
        }

        render::ProgressMeter meter (totalSeconds);
        render::TerminalProgress progress (meter);

        // The callbacks hold references to the locals above, so steps must not be used after this
        // function returns. They change worst and notesSaid without a lock, so they must not run
        // at the same time as one another.
        render::BatchSteps steps;
        steps.start = [&] (int index) -> std::unique_ptr<render::BatchJob>
        {
            // The reason was already reported while measuring, so this input is dropped without a
            // second message.
            if (! readable[(size_t) index])
                return nullptr;
            auto made = render::RenderJob::create (inputs[index], outputs[index], settings, meter);
            if (auto* failure = std::get_if<render::Failure> (&made))
            {
                // The progress line is wiped before a message, here and below, or the text would
                // land on top of it.
                progress.clear();
                fail (failure->exitCode, failure->message);
                return nullptr;
            }
            auto& job = std::get<std::unique_ptr<render::RenderJob>> (made);
            // Every input is read with the same settings, so their notes are said once.
            if (! std::exchange (notesSaid, true))
            {
                progress.clear();
                for (const auto& note : job->getNotes())
                    say ("note: " + note);
            }
            if (const auto note = job->getInputNote(); note.isNotEmpty())
            {
                progress.clear();
                say ("note: " + note);
            }
            // The move is needed: job is a reference, which a return statement would otherwise try
            // to copy, and a unique_ptr cannot be copied.
            return std::move (job);
        };
        steps.finish = [&] (int, render::BatchJob& job, bool ok)
        {
            progress.clear();
            // The cast holds because start creates nothing but RenderJobs.
            finish (static_cast<render::RenderJob&> (job), ok);
        };
        steps.whileWaiting = [&] { progress.update(); };

        // An explicit job count wins over the number of processors.
        render::runBatch (inputs.size(), settings.options.jobs.value_or (usableProcessorCount()), steps);
        progress.clear();
        return worst;
    }

private:
    void finish (render::RenderJob& job, bool ok)
    {
        if (! ok)
        {
            // A failed job gets no summary, and neither its state nor its screenshot is written.
            fail (render::fileFailure, job.getError());
            return;
        }

        say ("wrote " + render::summaryLine (job.getReport()));
        if (const auto warning = render::overFullScaleWarning (job.getReport()))
            say ("warning: " + *warning);

        // Relative paths are taken from the working directory; getChildFile leaves an absolute
        // path as it is.
        const auto here = juce::File::getCurrentWorkingDirectory();
        if (const auto& path = settings.options.saveStatePath; path.isNotEmpty())
        {
            // The state comes from the job's own processor after the render. A failure here raises
            // the exit status but does not hold back the screenshot.
            if (const auto why = render::saveStateFile (job.getProcessor(), here.getChildFile (path)))
                fail (render::fileFailure, *why);
            else
                say ("wrote the state " + here.getChildFile (path).getFullPathName());
        }

        if (const auto& path = settings.options.screenshotPath; path.isNotEmpty())
        {
            if (const auto why = render::writeEditorScreenshot (job.getProcessor(), here.getChildFile (path),
                                                             settings.options.screenshotWidth))
                fail (render::fileFailure, *why);
            else
                say ("wrote " + here.getChildFile (path).getFullPathName());
        }
    }

    const render::SharedSettings settings;
    ExitCode worst = render::success;
    bool notesSaid = false;
};

int run (const juce::StringArray& arguments)
{
    auto parsed = render::parseCommandLine (arguments);
    if (auto* why = std::get_if<juce::String> (&parsed))
    {
        sayBadArguments (*why);
        return render::badArguments;
    }
    // A reference into parsed, whose contents are moved away further down; nothing may read
    // options after that.
    auto& options = std::get<render::RenderOptions> (parsed);

    // When both are asked for, the help wins over the listing.
    if (options.listPresets && ! options.showHelp)
    {
        std::cout << render::presetListing();
        return render::success;
    }

    if (options.showHelp)
    {
        DRProcessor processor;
        std::cout << render::helpText (processor);
        return render::success;
    }

    const auto here = juce::File::getCurrentWorkingDirectory();
    juce::Array<juce::File> inputs;
    // The demo phrase has no file, so an empty File holds its place and gives it an index and an
    // output like the other inputs.
    if (options.demo)
        inputs.add (juce::File());
    for (const auto& path : options.inputPaths)
        inputs.add (here.getChildFile (path));

    // The seed is chosen by precedence: the one given on the command line, then the one kept in
    // the state, then a random one from 0 to 2147483646.
    render::SharedSettings settings;
    settings.format = render::formatOf (options);
    // Without --seed every call draws its own, and says which in the summary, so that a render
    // worth keeping can be made again.
    settings.seed = options.seed.value_or (juce::Random::getSystemRandom().nextInt (std::numeric_limits<int>::max()));

    if (options.statePath.isNotEmpty())
    {
        auto read = render::readStateFile (here.getChildFile (options.statePath));
        if (auto* why = std::get_if<juce::String> (&read))
        {
            say (*why);
            return render::fileFailure;
        }
        settings.state = std::move (std::get<juce::MemoryBlock> (read));
        // A state keeps its instance's seed: the render plays the grains its project plays.
        if (! options.seed)
            if (const auto kept = render::seedKeptIn (*settings.state))
                settings.seed = *kept;
    }

    // The output names are given the seed, so this has to come after the state had its chance to
    // replace it.
    auto named = render::outputFilesFor (inputs, options, here, settings.seed);
    if (auto* why = std::get_if<juce::String> (&named))
    {
        sayBadArguments (*why);
        return render::badArguments;
    }
    settings.options = std::move (options);

    Call call (std::move (settings));
    return call.run (inputs, std::get<juce::Array<juce::File>> (named));
}
} // namespace

int main (int argc, char* argv[])
{
    // The parameter tree runs a timer, which needs JUCE's message system; no display is opened.
    // This thread is the message thread: processors are made and destroyed here.
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    // The program's own name in argv[0] is skipped. Reading the rest as UTF-8 keeps accented file
    // names intact.
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // Everything run creates is destroyed before juceRuntime, which the processors depend on.
    return run (arguments);
}
