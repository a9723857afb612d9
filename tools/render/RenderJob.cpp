/*
 * Builds one render completely, from input to opened output, and then runs it. RenderJob::create
 * opens the source, plans its length, brings the processor to its starting settings and opens the
 * output; run only streams audio through what create prepared. The order in create matters: the
 * plan needs the source's rate, the --at changes need the plan's length, and preset, state and
 * assignments each build on the one before. The first failure ends create, and the half-built job
 * goes with it.
 */
#include "RenderJob.h"
#include "DemoPhrase.h"
#include "Numbers.h"
#include "ParameterAssignment.h"
#include "ProgressMeter.h"
#include "StateFile.h"

#include <algorithm>

namespace render
{
namespace
{
// Every parameter's value, to put back after the --at changes have been read against them.
class ParameterSnapshot
{
public:
    // Keeps plain pointers to the parameters, so the processor must outlive the snapshot.
    explicit ParameterSnapshot (juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
            saved.emplace_back (parameter, parameter->getValue());
    }

    void restore() const
    {
        for (const auto& [parameter, value] : saved)
            parameter->setValueNotifyingHost (value);
    }

private:
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> saved;
};

// Reads every --set and --at against the processor; --set ones are applied at once. An --at
// change is read against the settings it will meet ("Pitch=+7" after an earlier "--at" to
// fifths is a fifth), so they are read in time order with the earlier ones applied, and the
// settings put back afterwards.
std::optional<juce::String> readAssignments (DRProcessor& processor, const RenderOptions& options,
                                             double sampleRate, RenderPlan& plan, juce::StringArray& notes)
{
    // Applied one by one, in the order given, because a later text may depend on an earlier one:
    // Pitch in semitones is read against the Pitch Mode set before it.
    for (const auto& text : options.assignments)
    {
        auto result = parseAssignment (processor, text);
        if (auto* why = std::get_if<juce::String> (&result))
            return *why;
        const auto& assignment = std::get<ParameterAssignment> (result);
        if (assignment.note.isNotEmpty())
            notes.addIfNotAlreadyThere (assignment.note);
        assignment.apply();
    }

    // Pointers are sorted instead of the options themselves, which are const and shared by the
    // whole call. The stable sort keeps changes at the same time in the order they were given.
    std::vector<const TimedText*> timed;
    for (const auto& change : options.timedAssignments)
        timed.push_back (&change);
    std::stable_sort (timed.begin(), timed.end(), [] (auto* a, auto* b) { return a->seconds < b->seconds; });

    // Taken after the --set values went in, so restoring returns to the settings the render starts
    // with, not to the defaults. An early return below skips the restore; create then discards the
    // job with its processor.
    const ParameterSnapshot atStart (processor);
    const auto totalSamples = plan.inputSamples + plan.tailSamples;
    for (const auto* change : timed)
    {
        auto result = parseAssignment (processor, change->assignment);
        if (auto* why = std::get_if<juce::String> (&result))
            return *why;

        // At 48000 Hz a change at 1.5 s falls on sample 72000. Samples count from 0, so one equal
        // to the total is already past the end; tail samples count as part of the render.
        const auto sample = (juce::int64) std::llround (change->seconds * sampleRate);
        if (sample >= totalSamples)
            return "--at " + formatNumber (change->seconds) + " lies beyond the end of the render, which lasts "
                 + formatSeconds ((double) totalSamples / sampleRate) + " s";
        const auto& assignment = std::get<ParameterAssignment> (result);
        // The time goes in front so that the same note at two times shows up twice, while exact
        // repeats are dropped.
        if (assignment.note.isNotEmpty())
            notes.addIfNotAlreadyThere ("at " + formatNumber (change->seconds) + " s: " + assignment.note);
        assignment.apply();
        // The stored assignment points at a parameter of this processor, so the plan can't be used
        // with another one.
        plan.changes.push_back ({ sample, assignment });
    }
    atStart.restore();
    return std::nullopt;
}
} // namespace

std::variant<std::unique_ptr<StereoSource>, juce::String> openInput (const juce::File& inputFile,
                                                                      const RenderOptions& options)
{
    if (inputFile == juce::File())
    {
        // The demo is made to measure, so --sample-rate style choices and the length limit shape
        // the phrase itself; a file keeps its own rate.
        const double rate = options.sampleRate.value_or (defaultDemoRate);
        const double seconds = options.lengthLimit.value_or (defaultDemoSeconds);
        return makeBufferSource (makeDemoPhrase (rate, seconds), rate);
    }
    return openFileSource (inputFile);
}

RenderPlan planFor (const StereoSource& source, const RenderOptions& options)
{
    const double sampleRate = source.getSampleRate();
    RenderPlan plan;
    plan.blockSize = options.blockSize;
    plan.inputSamples = source.getLengthInSamples();
    // The limit can shorten a source but not lengthen it. At 44100 Hz, 2.5 s cuts a 10 s file from
    // 441000 to 110250 samples, while 20 s leaves it whole.
    if (options.lengthLimit)
        plan.inputSamples = std::min (plan.inputSamples, (juce::int64) std::llround (*options.lengthLimit * sampleRate));
    plan.tailSamples = (juce::int64) std::llround (options.tailSeconds * sampleRate);
    return plan;
}

std::variant<std::unique_ptr<RenderJob>, Failure> RenderJob::create (const juce::File& inputFile,
                                                                     const juce::File& outputFile,
                                                                     const SharedSettings& settings,
                                                                     ProgressMeter& progress)
{
    const auto& options = settings.options;
    // Plain new because the constructor is private, which std::make_unique could not reach.
    std::unique_ptr<RenderJob> job (new RenderJob());

    auto opened = openInput (inputFile, options);
    if (auto* why = std::get_if<juce::String> (&opened))
        return Failure { fileFailure, *why };
    job->source = std::move (std::get<std::unique_ptr<StereoSource>> (opened));
    const double sampleRate = job->source->getSampleRate();
    job->plan = planFor (*job->source, options);

    // The preset first, then the state, so that --set and --at change what they hold.
    if (options.preset)
        job->processor.setCurrentProgram (*options.preset);

    // A state can carry a random seed of its own, so it has to be loaded before seedRandom below
    // puts the call's seed in place.
    if (settings.state)
        if (const auto why = loadState (job->processor, *settings.state))
            return Failure { fileFailure, "cannot load the state \"" + options.statePath + "\": " + *why };

    // A refused assignment is an error in the command line, so it gets a different exit code from
    // files that can't be read or written.
    if (const auto why = readAssignments (job->processor, options, sampleRate, job->plan, job->notes))
        return Failure { badArguments, *why };

    // A fresh engine keeps its voices in this order through its first prepare, so every
    // random choice of the render follows from the seed.
    job->processor.engine->seedRandom (settings.seed);
    if (options.instructionSet)
        job->processor.engine->useInstructionSet (*options.instructionSet);

    // The last step that can fail, so a bad input, state or assignment ends the job before an
    // output is opened.
    auto created = AudioFileOutput::create (outputFile, settings.format, sampleRate);
    if (auto* why = std::get_if<juce::String> (&created))
        return Failure { fileFailure, *why };
    job->output = std::move (std::get<std::unique_ptr<AudioFileOutput>> (created));

    // Input and tail together, the same total that bounds the --at times, so progress and the
    // reported length cover the tail too.
    const auto totalSamples = job->plan.inputSamples + job->plan.tailSamples;
    job->progressCallback = progress.callbackFor ((double) totalSamples / sampleRate);
    job->report.output = outputFile;
    job->report.seconds = (double) totalSamples / sampleRate;
    job->report.sampleRate = sampleRate;
    job->report.format = settings.format;
    job->report.seed = settings.seed;
    return job;
}

// Meant to run once: it plays the source through and commits the output. The report's levels are
// complete only afterwards, and getError holds the reason when it returns false.
bool RenderJob::run()
{
    const auto sink = [this] (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        // Levels are measured on the floating-point buffer, before the output writes it in the
        // file's format.
        report.levels.add (buffer, numSamples);
        return output->write (buffer, numSamples);
    };

    // render returns a plain false for either side, so the message names both. The output is not
    // committed on this path.
    if (! render (processor, *source, plan, sink, progressCallback))
    {
        error = "reading the input or writing \"" + output->getTarget().getFullPathName() + "\" failed";
        return false;
    }
    // Committing can still fail after a good render, so its result decides the job's, and it fills
    // in error itself.
    return output->commit (error);
}
} // namespace render
