#include "engine/DRPlayhead.h"

#include "engine/DRVoiceKernels.h"

#include <cmath>
#include <cstdint>

using namespace DRVoiceKernels;

namespace
{
// A ratio change smaller than this is inaudible and not worth moving the voice to another group.
constexpr float regroupThreshold = 0.01f;

// Extra samples around the read position that the write head must keep clear of: the
// resampler's look-ahead plus enough time for the gate to fade out before the head arrives.
// Counted at 48 kHz, scaled with the rate as the gate's fade is.
constexpr float writeHeadMargin = 2560.0f;

bool overlaps (juce::Range<int> a, juce::Range<int> b)
{
    return a.getStart() < b.getEnd() && b.getStart() < a.getEnd();
}
} // namespace

DRPlayhead::DRPlayhead (DRCaptureBuffer& captureToRead)
    : capture (&captureToRead)
{
}

void DRPlayhead::prepare (double sampleRate)
{
    position = loop.start;
    randomPitch = false;
    regroupPending = false;

    rateScale = rateScaleFor (sampleRate);
    // Room for the longest tail at this rate: a rate four times as high takes four times the room.
    const int tailRoom = longestTail / 4 * rateScale;
    if (tailBuffer.getNumChannels() != 2 || tailBuffer.getNumSamples() != tailRoom)
        tailBuffer.setSize (2, tailRoom);

    panner.prepare (sampleRate);

    pan.reset (32);
    pan.setCurrentAndTargetValue (0.0f);

    gate.reset (fadeLength * rateScale);
    gate.setCurrentAndTargetValue (1.0f);
}

void DRPlayhead::start (const Grain& grain, int numSamples)
{
    shape = nextShape = grain.shape;
    direction = nextDirection = grain.direction;
    loop = { grain.loopStart, grain.loopLength };
    position = grain.position;
    pan.setCurrentAndTargetValue (2.0f * random.nextFloat() - 1.0f);
    // The grain starts silent and fades in, so it takes its place in the stereo field at once: a
    // glide from wherever the voice's last grain sat would cost a gain per sample for 50 ms, and
    // nobody would hear it.
    panner.jumpTo (pan.getTargetValue());
    releasing = false;
    randomPitch = grain.randomPitch;
    // The gate still holds whatever the voice's last grain left in it, and the period ahead
    // renders before the next pass looks at the write head: a grain that starts near the head
    // starts muted, any other with its gate open (its start fade brings it in).
    takeRatio (grain.ratio, numSamples);
    startFadeIn();
}

void DRPlayhead::setNextPass (DRWindowShape newShape, int newDirection)
{
    nextShape = newShape;
    nextDirection = newDirection;
}

void DRPlayhead::takeRatio (float ratio, int numSamples)
{
    currentRatio = targetRatio = ratio;
    regroupPending = false;
    gate.reset (fadeSamplesFor (ratio));
    gate.setCurrentAndTargetValue (nearsWriteHead (numSamples) ? 0.0f : 1.0f);
}

float DRPlayhead::takeTargetRatio (int numSamples)
{
    takeRatio (targetRatio, numSamples);
    return currentRatio;
}

void DRPlayhead::startFadeIn()
{
    fadeInLength = fadeSamplesFor (currentRatio);
    fadeIn = fadeInLength;
}

void DRPlayhead::release()
{
    regroupPending = false;
    tailSamples = fadeSamplesFor (currentRatio);
    render (juce::AudioSourceChannelInfo (&tailBuffer, 0, tailSamples));
    position = 0;
    releasing = true;
}

float DRPlayhead::soundingAfter (float outputSamples) const
{
    // A group at ratio r moves its voices r samples per output sample.
    const float travelled = outputSamples * currentRatio;

    if (releasing)
        return juce::square (juce::jmax (0.0f, 1.0f - ((float) position + travelled) / (float) tailSamples));

    const float fading = juce::jmax (0.0f, (float) fadeIn - travelled);
    return juce::square (1.0f - fading / (float) fadeInLength);
}

void DRPlayhead::useInstructionSet (DRInstructionSet set)
{
    instructionSet = runnableInstructionSet (set);
}

float DRPlayhead::takePeakLevel()
{
    const float peak = peakLevel;
    peakLevel = 0.0f;
    return peak;
}

bool DRPlayhead::writeBlock (const juce::AudioSourceChannelInfo& info)
{
    return mixInto<true> (info);
}

bool DRPlayhead::addBlock (const juce::AudioSourceChannelInfo& info)
{
    return mixInto<false> (info);
}

template <bool replacing>
bool DRPlayhead::mixInto (const juce::AudioSourceChannelInfo& info)
{
    if (info.buffer == nullptr)
        return false;

    panner.setPan (juce::jlimit (-1.0f, 1.0f, pan.getNextValue()));

    float* left = info.buffer->getWritePointer (0, info.startSample);
    float* right = info.buffer->getWritePointer (1, info.startSample);
    std::int32_t peakBits = 0;

    const auto play = [this] (auto& sink, int numSamples)
    {
        if (releasing)
            renderTailInto (sink, numSamples);
        else if (! regroupPending)
            renderInto (sink, numSamples);
        else
            sink.silence (0, numSamples);
    };

    if (! panner.isGliding())
    {
        MixingSink<SteadyPan, replacing> sink { left, right, { panner.leftGain() }, { panner.rightGain() } };
        play (sink, info.numSamples);
        peakBits = sink.peakBits;
    }
    else
    {
        // The glide's gains are worked out a piece at a time.
        float leftGains[pieceLength], rightGains[pieceLength];

        for (int done = 0; done < info.numSamples; done += pieceLength)
        {
            const int count = juce::jmin (pieceLength, info.numSamples - done);
            panner.nextGains (leftGains, rightGains, count);

            MixingSink<GlidingPan, replacing> sink { left + done, right + done, { leftGains }, { rightGains } };
            play (sink, count);
            peakBits = std::max (peakBits, sink.peakBits);
        }
    }

    // The display shows how loud the grain itself is, wherever it sits in the stereo field.
    peakLevel = juce::jmax (peakLevel, fromMagnitudeBits (peakBits));

    // Every sample it wrote or added is its unpanned sample times a gain: a peak of zero means
    // nothing but zeros.
    return peakBits != 0;
}

void DRPlayhead::render (const juce::AudioSourceChannelInfo& info)
{
    ReplacingSink sink { info.buffer->getWritePointer (0, info.startSample),
                         info.buffer->getWritePointer (1, info.startSample) };

    if (releasing)
        renderTailInto (sink, info.numSamples);
    else if (regroupPending)
        sink.silence (0, info.numSamples);
    else
        renderInto (sink, info.numSamples);
}

// One stretch of a pass in which nothing changes but the position: no loop boundary, no wrap
// of the capture.
template <typename Sink, typename Window>
void DRPlayhead::renderRun (Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                            bool silentLastSample, const Window& window)
{
    DRVoiceKernels::Run run {
        loop.start, loop.length, direction, fadeInLength, fadeLength * rateScale, position, fadeIn, gate, instructionSet
    };
    DRVoiceKernels::renderRun (run, sink, base, inLeft, inRight, index, count, silentLastSample, window);
}

template <typename Sink>
void DRPlayhead::renderInto (Sink& sink, int numSamples)
{
    const int captureLength = capture->buffer.getNumSamples();

    if (captureLength <= 0 || loop.length <= 0)
    {
        sink.silence (0, numSamples);
        return;
    }

    const float* inLeft = capture->buffer.getReadPointer (0);
    const float* inRight = capture->buffer.getReadPointer (1);

    // A new ratio can only be taken between passes, where the window is silent. The voice
    // waits there, silent from the pass's last sample on, until the scheduler has moved it to
    // the group of its new ratio.
    const bool regroupsAtPassEnd = ! releasing && std::abs (targetRatio - currentRatio) > regroupThreshold;

    for (int k = 0; k < numSamples;)
    {
        // The run ends where the pass ends or where the read index wraps round the capture.
        const int index = ((position % captureLength) + captureLength) % captureLength;
        const int toPassEnd = direction > 0 ? loop.start + loop.length - position : position - loop.start + 1;
        const int toWrap = direction > 0 ? captureLength - index : index + 1;
        const int count = juce::jmin (numSamples - k, juce::jmax (1, toPassEnd), toWrap);

        const bool endsPass =
            direction > 0 ? position + count >= loop.start + loop.length : position - count < loop.start;
        const bool silentLast = endsPass && regroupsAtPassEnd;

        if (shape == DRWindowShape::rectangle)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, Rectangle { loop.length });
        else if (shape == DRWindowShape::linearAttack)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, LinearAttack { loop.length });
        else if (shape == DRWindowShape::noAttackExpDecay)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, NoAttackExpDecay { loop.length });
        else
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, SmoothedTriangle { loop.length });

        k += count;

        bool passEnded = false;

        if (direction == 1 && position >= loop.start + loop.length)
        {
            shape = nextShape;
            direction = nextDirection;
            position = loop.start;
            passEnded = true;
        }

        // Tested after the forward case on purpose: a pass that ends forward and turns round
        // reads the loop's start once more before this case sends it to the loop's end.
        if (direction == -1 && position < loop.start)
        {
            shape = nextShape;
            direction = nextDirection;
            position = loop.start + loop.length - 1;
            passEnded = true;
        }

        if (passEnded && regroupsAtPassEnd)
        {
            regroupPending = true;
            sink.silence (k, numSamples - k);
            return;
        }
    }
}

template <typename Sink>
void DRPlayhead::renderTailInto (Sink& sink, int numSamples)
{
    const int length = tailSamples;
    const float* tailLeft = tailBuffer.getReadPointer (0);
    const float* tailRight = tailBuffer.getReadPointer (1);

    for (int done = 0; done < numSamples;)
    {
        if (position >= length)
        {
            sink.silence (done, numSamples - done);
            return;
        }

        const int count = juce::jmin (length - position, numSamples - done);

        if (tailBuffer.hasBeenCleared())
        {
            sink.silence (done, count);
        }
        else
        {
            // A straight fade to 0 at the tail's end, each sample's gain worked out from its
            // own place in the tail, so that it does not depend on where a block began.
            const float perSample = 1.0f / (float) length;

            for (int i = 0; i < count; ++i)
            {
                const float gain = 1.0f - (float) (position + i) * perSample;
                sink.sample (done + i, tailLeft[position + i] * gain, tailRight[position + i] * gain);
            }
        }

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
    const float margin = writeHeadMargin * (float) rateScale;
    const int span = (int) std::ceil ((float) numSamples * currentRatio + margin);

    // What the writer reaches, counted on from its position: near the capture's end this runs
    // over it, into the indices from 0 on.
    const Range written (writePosition, writePosition + numSamples + (int) margin);
    const Range looped (loop.start, loop.start + loop.length);
    Range read (position - span, position + span);

    // Indices round the capture circle: a stretch read, before or after its own wrap, meets the
    // writer where any of its copies a capture length apart does. Both lie below twice the
    // capture's length, so a copy a length on counts only where the writer's reach or the
    // stretch runs over an end, and a copy a length back only where the stretch runs over its end.
    const bool writtenWraps = written.getEnd() > captureLength;
    const auto meetsWriter = [&] (Range indices)
    {
        return overlaps (indices, written)
            || ((writtenWraps || indices.getStart() < 0) && overlaps (indices + captureLength, written))
            || (indices.getEnd() > captureLength && overlaps (indices - captureLength, written));
    };

    // Whatever the voice reads lies in its loop, and a stretch meets the writer only where some
    // stretch around it does: a loop the writer does not reach (most of them) needs no more.
    if (! meetsWriter (looped))
        return false;

    if (looped.contains (read))
        return meetsWriter (read);

    // The voice never reads outside its loop: whatever part of the read range runs past the
    // loop's end (or, backwards, its start) is read again from the other end of the loop.
    for (;;)
    {
        const auto inLoop = read.getIntersectionWith (looped);

        if (inLoop.isEmpty())
            return false;

        if (meetsWriter (inLoop))
            return true;

        read += direction > 0 ? -loop.length : loop.length;
    }
}
