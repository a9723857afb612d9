#include "engine/DRPlayhead.h"

#include "engine/DRWindow.h"

#include <cmath>

namespace
{
// A ratio change smaller than this is inaudible and not worth moving the voice to another group.
constexpr float regroupThreshold = 0.01f;

// Extra samples around the read position that the write head must keep clear of: the
// resampler's look-ahead plus enough time for the gate to fade out before the head arrives.
constexpr float writeHeadMargin = 2560.0f;

bool overlaps (juce::Range<int> a, juce::Range<int> b)
{
    return a.getStart() < b.getEnd() && b.getStart() < a.getEnd();
}
} // namespace

DRPlayhead::DRPlayhead (DRCaptureBuffer& captureToRead, DRResamplerManager& groups)
    : juce::MemoryAudioSource (captureToRead.buffer, false, false),
      capture (&captureToRead),
      manager (&groups)
{
}

void DRPlayhead::prepare (double sampleRate)
{
    position = loopStart;
    randomPitch = false;
    regroupPending = false;

    if (tailBuffer.getNumChannels() != 2 || tailBuffer.getNumSamples() != tailLength)
        tailBuffer.setSize (2, tailLength);

    // The panner's gains glide over time, not over blocks, so it needs no block size.
    panner.prepare ({ sampleRate, 0, 2 });

    pan.reset (32);
    pan.setCurrentAndTargetValue (0.0f);

    gate.reset (fadeLength);
    gate.setCurrentAndTargetValue (1.0f);
}

void DRPlayhead::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    if (info.buffer == nullptr)
        return;

    if (releasing)
        renderTail (info);
    else if (regroupPending)
        info.clearActiveBufferRegion();
    else
        render (info);

    // The display shows how loud the grain itself is, wherever it sits in the stereo field.
    peakLevel = juce::jmax (peakLevel, info.buffer->getMagnitude (info.startSample, info.numSamples));

    panner.setPan (juce::jlimit (-1.0f, 1.0f, pan.getNextValue()));

    auto region = juce::dsp::AudioBlock<float> (*info.buffer)
                      .getSubsetChannelBlock (0, 2)
                      .getSubBlock ((size_t) info.startSample, (size_t) info.numSamples);
    panner.process (juce::dsp::ProcessContextReplacing<float> (region));
}

// One stretch of a pass in which nothing changes but the position: no loop boundary, no wrap
// of the capture. Kept free of divisions by the capture length and of calls, since every
// playing grain runs through it for every sample.
template <typename Window>
void DRPlayhead::renderRun (float* outLeft, float* outRight, const float* inLeft, const float* inRight,
                            int index, int count, Window&& window)
{
    const int loopEnd = loopStart + loopLength;

    for (int k = 0; k < count;)
    {
        // Most of a pass lies away from its edge fades, after the start fade, with the gate
        // open or shut: there every sample is the window times a constant.
        const int steadyFrom = loopStart + fadeLength;
        const int steadyTo = loopEnd - fadeLength;
        const bool steady = fadeIn == 0 && ! gate.isSmoothing() && position >= steadyFrom && position <= steadyTo;

        if (steady)
        {
            const int length = juce::jmin (count - k, direction > 0 ? steadyTo - position + 1 : position - steadyFrom + 1);
            const float level = gate.getTargetValue();

            for (int j = 0; j < length; ++j)
            {
                const float w = window ((float) (position - loopStart) / (float) loopLength) * level;
                outLeft[k + j] = w * inLeft[index];
                outRight[k + j] = w * inRight[index];
                index += direction;
                position += direction;
            }

            k += length;
            continue;
        }

        const int fromStart = position - loopStart;
        const int toEnd = loopEnd - position;
        float w = window ((float) fromStart / (float) loopLength);

        // Short linear fades at both ends of every pass, so that the jump from the loop's end
        // back to its start never clicks, whatever the window.
        if (fromStart < fadeLength)
            w *= (float) fromStart / (float) fadeLength;
        if (toEnd < fadeLength)
            w *= (float) toEnd / (float) fadeLength;

        // A grain started in the middle of its loop would otherwise begin at full level.
        if (fadeIn > 0)
        {
            w *= 1.0f - (float) fadeIn / (float) fadeLength;
            --fadeIn;
        }

        w *= gate.getNextValue();

        outLeft[k] = w * inLeft[index];
        outRight[k] = w * inRight[index];

        index += direction;
        position += direction;
        ++k;
    }
}

void DRPlayhead::render (const juce::AudioSourceChannelInfo& info)
{
    const int captureLength = capture->buffer.getNumSamples();

    if (captureLength <= 0 || loopLength <= 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    const float* inLeft = capture->buffer.getReadPointer (0);
    const float* inRight = capture->buffer.getReadPointer (1);
    float* outLeft = info.buffer->getWritePointer (0, info.startSample);
    float* outRight = info.buffer->getWritePointer (1, info.startSample);

    for (int k = 0; k < info.numSamples;)
    {
        // The run ends where the pass ends or where the read index wraps round the capture.
        const int index = ((position % captureLength) + captureLength) % captureLength;
        const int toPassEnd = direction > 0 ? loopStart + loopLength - position : position - loopStart + 1;
        const int toWrap = direction > 0 ? captureLength - index : index + 1;
        const int count = juce::jmin (info.numSamples - k, juce::jmax (1, toPassEnd), toWrap);

        if (shape == 0)
            renderRun (outLeft + k, outRight + k, inLeft, inRight, index, count,
                       [] (float x) { return x > 0.0f && x < 1.0f ? 1.0f : 0.0f; });
        else if (shape == 3)
            renderRun (outLeft + k, outRight + k, inLeft, inRight, index, count,
                       [] (float x) { return x > 0.0f && x < 1.0f ? x : 0.0f; });
        else
            renderRun (outLeft + k, outRight + k, inLeft, inRight, index, count,
                       [table = DRWindow::table (shape == 1 ? 1 : 2)] (float x) { return DRWindow::fromTable (table, x); });

        k += count;

        bool passEnded = false;

        if (direction == 1 && position >= loopStart + loopLength)
        {
            shape = nextShape;
            direction = nextDirection;
            position = loopStart;
            passEnded = true;
        }

        // Tested after the forward case on purpose: a pass that ends forward and turns round
        // reads loopStart once more before this case sends it to the loop's end.
        if (direction == -1 && position < loopStart)
        {
            shape = nextShape;
            direction = nextDirection;
            position = loopStart + loopLength - 1;
            passEnded = true;
        }

        // A new ratio can only be taken between passes, where the window is silent. The voice
        // waits there, silent, until the scheduler has moved it to the group of its new ratio.
        if (passEnded && ! releasing && std::abs (targetRatio - currentRatio) > regroupThreshold)
        {
            regroupPending = true;
            info.buffer->clear (info.startSample + k - 1, info.numSamples - k + 1);
            return;
        }
    }
}

void DRPlayhead::renderTail (const juce::AudioSourceChannelInfo& info)
{
    const int length = tailBuffer.getNumSamples();
    int done = 0;

    while (done < info.numSamples)
    {
        const int outStart = info.startSample + done;

        if (position >= length)
        {
            if (! info.buffer->hasBeenCleared())
                info.buffer->clear (outStart, info.numSamples - done);
            return;
        }

        const int count = juce::jmin (length - position, info.numSamples - done);

        for (int channel = 0; channel < 2; ++channel)
        {
            if (tailBuffer.hasBeenCleared())
                info.buffer->clear (channel, outStart, count);
            else
                info.buffer->copyFrom (channel, outStart, tailBuffer, channel, position, count);
        }

        info.buffer->applyGainRamp (outStart, count,
                                    1.0f - (float) position / (float) length,
                                    1.0f - (float) (position + count) / (float) length);

        position += count;
        done += count;
    }
}

bool DRPlayhead::nearsWriteHead (int numSamples) const
{
    using Range = juce::Range<int>;

    const int captureLength = capture->buffer.getNumSamples();
    const int writePosition = capture->writePosition;

    // A group at ratio r pulls about numSamples * r samples from each voice per block, so the
    // voice may read that far on either side of where it is now.
    const int span = (int) std::ceil ((float) numSamples * currentRatio + writeHeadMargin);

    const Range written (writePosition, writePosition + numSamples + (int) writeHeadMargin);
    const Range loop (loopStart, loopStart + loopLength);
    const Range capturedIndices (0, captureLength);
    Range read (position - span, position + span);

    if (loop.contains (read))
        return overlaps (read, written)
            || overlaps (read - captureLength, written)
            || overlaps (read + captureLength, written);

    // The voice never reads outside its loop: whatever part of the read range runs past the
    // loop's end (or, backwards, its start) is read again from the other end of the loop.
    for (;;)
    {
        const auto inLoop = read.getIntersectionWith (loop);

        if (inLoop.isEmpty())
            return false;

        if (overlaps (inLoop, written))
            return true;

        if (inLoop.getStart() < 0 || inLoop.getEnd() > captureLength)
        {
            for (const auto wrapped : { inLoop - captureLength, inLoop + captureLength })
                if (overlaps (wrapped, capturedIndices) && overlaps (wrapped, written))
                    return true;
        }

        read += direction > 0 ? -loopLength : loopLength;
    }
}
