/*
 * Drives a processor through a source and a silent tail, block by block, handing each finished
 * block to the sink. The end of a block is the nearest of the block size, the end of the render
 * and the next parameter change. The processor is prepared before the first block and released on
 * success and failure alike.
 */
#include "Renderer.h"

#include <algorithm>

namespace render
{
namespace
{
std::vector<TimedAssignment> inTimeOrder (std::vector<TimedAssignment> changes)
{
    std::stable_sort (changes.begin(), changes.end(),
                      [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    return changes;
}
} // namespace

bool render (juce::AudioProcessor& processor, StereoSource& source, const RenderPlan& plan,
             const OutputSink& sink, const ProgressCallback& progress)
{
    const double sampleRate = source.getSampleRate();
    processor.setPlayConfigDetails (2, 2, sampleRate, plan.blockSize);
    processor.prepareToPlay (sampleRate, plan.blockSize);

    const auto changes = inTimeOrder (plan.changes);
    auto nextChange = changes.begin();

    juce::AudioBuffer<float> buffer (2, plan.blockSize);
    juce::MidiBuffer midi;
    const juce::int64 total = plan.inputSamples + plan.tailSamples;
    bool ok = true;

    for (juce::int64 position = 0; ok && position < total;)
    {
        // Takes every change that is due, so the next one left lies beyond position. That keeps
        // the length below at least 1, and the loop moving.
        for (; nextChange != changes.end() && nextChange->sample <= position; ++nextChange)
            nextChange->assignment.apply();

        // With blocks of 512 and a change at sample 700, the blocks are 0 to 512, 512 to 700 and
        // 700 to 1212.
        juce::int64 end = std::min (total, position + plan.blockSize);
        if (nextChange != changes.end())
            end = std::min (end, nextChange->sample);
        const int length = (int) (end - position);

        // The last argument keeps the allocated memory when a block is shorter, so split blocks
        // cost no new allocation.
        buffer.setSize (2, length, false, false, true);
        buffer.clear();
        // Past the input the difference turns negative and is limited to 0. In a block that
        // straddles the end, the cleared rest of the buffer serves as the start of the tail.
        const int fromInput = (int) juce::jlimit<juce::int64> (0, length, plan.inputSamples - position);
        if (fromInput > 0)
            ok = source.read (buffer, 0, position, fromInput);

        if (ok)
        {
            processor.processBlock (buffer, midi);
            ok = sink (buffer, length);
        }

        position = end;
        if (progress)
            progress ((double) position / (double) total);
    }

    processor.releaseResources();
    return ok;
}
} // namespace render
