#pragma once

#include "ParameterAssignment.h"
#include "StereoSource.h"

#include <functional>
#include <vector>

namespace render
{
struct TimedAssignment
{
    juce::int64 sample = 0; // where in the render it takes effect
    ParameterAssignment assignment;
};

struct RenderPlan
{
    juce::int64 inputSamples = 0; // how much of the source is played
    juce::int64 tailSamples = 0;  // silence fed after it
    int blockSize = 512;
    std::vector<TimedAssignment> changes; // in any order; equal times keep their given order
};

// Receives each finished stretch of output; false stops the render.
using OutputSink = std::function<bool (const juce::AudioBuffer<float>&, int numSamples)>;

// Receives the rendered share, 0 to 1, now and then.
using ProgressCallback = std::function<void (double)>;

// Prepares the processor for the source's rate and the plan's block size and runs the input and
// then the tail through it in blocks. A block is split where a change is due, so every change
// lands on its own sample. False when the source or the sink failed.
bool render (juce::AudioProcessor& processor, StereoSource& source, const RenderPlan& plan,
             const OutputSink& sink, const ProgressCallback& progress = {});
} // namespace render
