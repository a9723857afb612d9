#pragma once

#include "AudioFileOutput.h"
#include "BatchRunner.h"
#include "CommandLine.h"
#include "ProgressMeter.h"
#include "Renderer.h"
#include "StereoSource.h"
#include "Summary.h"

#include "shell/DRProcessor.h"

namespace render
{
// The settings every input of one call is rendered with.
struct SharedSettings
{
    RenderOptions options;
    OutputFormat format = defaultOutputFormat;
    juce::int64 seed = 0;
    std::optional<juce::MemoryBlock> state; // the bytes of --state, if given
};

enum ExitCode
{
    success = 0,
    fileFailure = 1,
    badArguments = 2
};

struct Failure
{
    ExitCode exitCode = fileFailure;
    juce::String message;
};

// The input of the call (the demo when inputFile is empty) at its own sample rate, or why it
// cannot be read.
std::variant<std::unique_ptr<StereoSource>, juce::String> openInput (const juce::File& inputFile,
                                                                      const RenderOptions& options);

// How much of a source is played and how long the tail is.
RenderPlan planFor (const StereoSource& source, const RenderOptions& options);

// The render of one input into one file, with a processor of its own. Made on the message
// thread (where the processor is built, the state loaded and the parameters set); run() may go
// to any thread.
class RenderJob final : public BatchJob
{
public:
    static std::variant<std::unique_ptr<RenderJob>, Failure> create (const juce::File& inputFile,
                                                                     const juce::File& outputFile,
                                                                     const SharedSettings& settings,
                                                                     ProgressMeter& progress);

    bool run() override;

    DRProcessor& getProcessor() { return processor; }
    const RenderReport& getReport() const { return report; }
    const juce::String& getError() const { return error; }
    // How some settings were read (a Pitch snapped to the mode's step), for the user to see.
    const juce::StringArray& getNotes() const { return notes; }
    // How this job's input is read, when there is something to say (a file shorter than it says).
    juce::String getInputNote() const { return source->getNote(); }

private:
    RenderJob() = default;

    DRProcessor processor;
    std::unique_ptr<StereoSource> source;
    std::unique_ptr<AudioFileOutput> output;
    RenderPlan plan;
    ProgressCallback progressCallback;
    RenderReport report;
    juce::String error;
    juce::StringArray notes;
};
} // namespace render
