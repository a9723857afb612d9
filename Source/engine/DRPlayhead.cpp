#include "engine/DRPlayhead.h"

#include "engine/DRMulAdd.h"
#include "engine/DRSimdDispatch.h"
#include "engine/DRWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The run loops below must be inlined whole into their AVX2 copy.
#if DRISSEL_HAS_AVX2_PATH
 #define DRISSEL_VOICE_INLINE inline __attribute__ ((always_inline))
#else
 #define DRISSEL_VOICE_INLINE inline
#endif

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

DRPlayhead::DRPlayhead (DRCaptureBuffer& captureToRead)
    : juce::MemoryAudioSource (captureToRead.buffer, false, false),
      capture (&captureToRead)
{
}

void DRPlayhead::prepare (double sampleRate)
{
    position = loopStart;
    randomPitch = false;
    regroupPending = false;

    if (tailBuffer.getNumChannels() != 2 || tailBuffer.getNumSamples() != longestTail)
        tailBuffer.setSize (2, longestTail);

    panner.prepare (sampleRate);

    pan.reset (32);
    pan.setCurrentAndTargetValue (0.0f);

    gate.reset (fadeLength);
    gate.setCurrentAndTargetValue (1.0f);
}

void DRPlayhead::takeRatio (float ratio)
{
    currentRatio = targetRatio = ratio;
    gate.reset (fadeLength * fadeScaleFor (ratio));
}

void DRPlayhead::startFadeIn()
{
    fadeInLength = fadeLength * fadeScaleFor (currentRatio);
    fadeIn = fadeInLength;
}

void DRPlayhead::release()
{
    regroupPending = false;
    tailSamples = tailLength * fadeScaleFor (currentRatio);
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

// What the voice does with the samples it renders. Both sinks get the stretches of a pass in
// which every sample is the capture times a gain (runs) and the samples around the edges of a
// pass one by one; the runs are plain loops over contiguous samples, which the compiler
// vectorises, forwards and backwards.
namespace
{
// Stretches are worked through in pieces of this length, whose gains fit on the stack.
constexpr int pieceLength = 256;

// The fades' steps are exact: their lengths, fadeLength times fadeScaleFor, are powers of two.
static_assert ((DRPlayhead::fadeLength & (DRPlayhead::fadeLength - 1)) == 0);

template <typename Body>
DRISSEL_VOICE_INLINE void forEachRead (int count, int index, int direction, Body&& body)
{
    if (direction > 0)
        for (int j = 0; j < count; ++j)
            body (j, index + j);
    else
        for (int j = 0; j < count; ++j)
            body (j, index - j);
}

// The bits of |x| as an integer. Non-negative floats order like their bit patterns, and an
// integer maximum, unlike a float one, is something the compiler vectorises.
inline std::int32_t magnitudeBits (float x)
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits & 0x7fffffff;
}

inline float fromMagnitudeBits (std::int32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// Gain of a run: the same for every sample (the rectangle window), or one per sample.
struct ConstantGain
{
    float value;
    float operator[] (int) const { return value; }
};

// Writes the samples as they are: for the pre-rendered tail and for whoever wants the bare voice.
struct ReplacingSink
{
    static constexpr bool windowsInItsLoop = false;

    float* left;
    float* right;

    template <bool fused = false>
    void sample (int k, float l, float r)
    {
        left[k] = l;
        right[k] = r;
    }

    void silence (int k, int count)
    {
        juce::FloatVectorOperations::clear (left + k, count);
        juce::FloatVectorOperations::clear (right + k, count);
    }

    template <bool fused, typename Gain>
    DRISSEL_VOICE_INLINE void run (int k, const float* inLeft, const float* inRight, int index, int direction, int count, Gain gain)
    {
        float* outLeft = left + k;
        float* outRight = right + k;
        forEachRead (count, index, direction, [=] (int j, int i)
        {
            outLeft[j] = gain[j] * inLeft[i];
            outRight[j] = gain[j] * inRight[i];
        });
    }
};

// A settled pan: one gain for the whole block.
struct SteadyPan
{
    float value;
    float operator[] (int) const { return value; }
    SteadyPan offset (int) const { return *this; }
};

// A gliding pan: a gain per sample.
struct GlidingPan
{
    const float* values;
    float operator[] (int k) const { return values[k]; }
    const float* offset (int k) const { return values + k; }
};

// Adds the samples, panned, onto the group's sum (or, for the group's first voice, writes them
// in place of what the sum held), and keeps their unpanned peak, all in the one pass over them.
template <typename Pan, bool replacing>
struct MixingSink
{
    // Whether a run's window is best worked out inside the mixing loop, or first as a piece of
    // gains: with a gain per sample for the pan as well, the one loop no longer vectorises.
    static constexpr bool windowsInItsLoop = std::is_same_v<Pan, SteadyPan>;

    float* left;
    float* right;
    Pan panLeft, panRight;
    std::int32_t peakBits = 0;

    template <bool fused>
    static DRISSEL_VOICE_INLINE float mix (float x, float pan, float onto)
    {
        if constexpr (replacing)
            return x * pan;
        else
            return mulAdd<fused> (x, pan, onto);
    }

    template <bool fused = false>
    void sample (int k, float l, float r)
    {
        peakBits = std::max (peakBits, std::max (magnitudeBits (l), magnitudeBits (r)));
        left[k] = mix<fused> (l, panLeft[k], left[k]);
        right[k] = mix<fused> (r, panRight[k], right[k]);
    }

    void silence (int k, int count)
    {
        if constexpr (replacing)
            ReplacingSink { left, right }.silence (k, count);
    }

    template <bool fused, typename Gain>
    DRISSEL_VOICE_INLINE void run (int k, const float* inLeft, const float* inRight, int index, int direction, int count, Gain gain)
    {
        float* outLeft = left + k;
        float* outRight = right + k;
        const auto pl = panLeft.offset (k);
        const auto pr = panRight.offset (k);
        std::int32_t peak = peakBits;

        forEachRead (count, index, direction, [&] (int j, int i)
        {
            const float l = gain[j] * inLeft[i];
            const float r = gain[j] * inRight[i];
            peak = std::max (peak, std::max (magnitudeBits (l), magnitudeBits (r)));
            outLeft[j] = mix<fused> (l, pl[j], outLeft[j]);
            outRight[j] = mix<fused> (r, pr[j], outRight[j]);
        });

        peakBits = peak;
    }
};

// The four windows, by the sample's distance from the start of its pass. The phase is that
// distance times the reciprocal of the loop's length, worked out once per run: a division per
// sample would cost more than the rest of the window. Each window also has a plain-arithmetic
// form (inVector) for loops the compiler vectorises, valid from vectorFrom samples into the pass.
// Both come in the rounding of the copy of the voice code that runs them (fused or not).
struct Rectangle
{
    static constexpr int vectorFrom = 0;
    explicit Rectangle (int) {}
    template <bool fused> float at (int fromStart) const { return fromStart > 0 ? 1.0f : 0.0f; }
    template <bool fused> float inVector (int fromStart) const { return at<fused> (fromStart); }
};

struct LinearAttack
{
    static constexpr int vectorFrom = 0;
    float perSample;
    explicit LinearAttack (int loopLength) : perSample (1.0f / (float) loopLength) {}
    template <bool fused> float at (int fromStart) const { return (float) fromStart * perSample; }
    template <bool fused> float inVector (int fromStart) const { return at<fused> (fromStart); }
};

// The tabulated shapes in their closed forms, read at the table's own scale.
struct SmoothedTriangle
{
    static constexpr int vectorFrom = 0;
    float perSample;
    explicit SmoothedTriangle (int loopLength) : perSample ((float) (DRWindow::tableScale / (double) loopLength)) {}
    template <bool fused> float at (int fromStart) const
    {
        return DRWindow::smoothedTriangleAt<fused> ((float) fromStart * perSample);
    }
    template <bool fused> float inVector (int fromStart) const { return at<fused> (fromStart); }
};

struct NoAttackExpDecay
{
    float perSample;
    const float* table = DRWindow::table (1);
    int vectorFrom;

    explicit NoAttackExpDecay (int loopLength)
        : perSample ((float) (DRWindow::tableScale / (double) loopLength)),
          vectorFrom ((int) std::ceil (DRWindow::expDecayClosedFrom * (double) loopLength / DRWindow::tableScale) + 1)
    {
    }

    template <bool fused> float at (int fromStart) const
    {
        const float t = (float) fromStart * perSample;
        return t < DRWindow::expDecayClosedFrom ? DRWindow::tableAt (table, t) : DRWindow::noAttackExpDecayAt<fused> (t);
    }

    template <bool fused> float inVector (int fromStart) const
    {
        return DRWindow::noAttackExpDecayAt<fused> ((float) fromStart * perSample);
    }
};

// The window times the gate's level at each sample of a run, for windows whose plain-arithmetic
// form holds over the whole run: the same values as a piece's gains, to the bit.
template <bool fused, typename Window>
struct WindowedGain
{
    const Window& window;
    int fromStart;
    int step;
    float level;
    float operator[] (int j) const { return window.template inVector<fused> (fromStart + step * j) * level; }
};

// Works out window values for a piece of a run, in a vectorised loop where the window allows.
template <bool fused, typename Window, typename Body>
DRISSEL_VOICE_INLINE void forEachWindowed (const Window& window, int count, int fromStart, int direction, Body&& body)
{
    const int lowest = direction > 0 ? fromStart : fromStart - count + 1;

    if (lowest >= window.vectorFrom)
        forEachRead (count, fromStart, direction, [&] (int j, int from) { body (j, from, window.template inVector<fused> (from)); });
    else
        forEachRead (count, fromStart, direction, [&] (int j, int from) { body (j, from, window.template at<fused> (from)); });
}
} // namespace

void DRPlayhead::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    mixInto<true> (info);
}

void DRPlayhead::addNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    mixInto<false> (info);
}

template <bool replacing>
void DRPlayhead::mixInto (const juce::AudioSourceChannelInfo& info)
{
    if (info.buffer == nullptr)
        return;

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

// Every playing grain runs through a stretch of its pass for every sample, so while the gate
// stands still the gains are worked out a piece at a time in loops the compiler vectorises,
// and only a gliding gate or a pass's silenced last sample take the sample-by-sample path.
namespace
{
// The body of DRPlayhead::renderRun, compiled once for the baseline instruction set and, where
// the processor has them, once more for AVX2 and FMA: eight samples a step instead of four, and
// the peak scan's integer maximum in one instruction instead of four.
template <bool fused, typename Sink, typename Window>
DRISSEL_VOICE_INLINE void renderRunOf (DRPlayhead& voice, Sink& sink, int base, const float* inLeft, const float* inRight,
                                       int index, int count, bool silentLastSample, const Window& window)
{
    constexpr int fadeLength = DRPlayhead::fadeLength;
    constexpr float perFadeSample = 1.0f / (float) fadeLength;
    const int loopStart = voice.loopStart;
    const int loopLength = voice.loopLength;
    const int direction = voice.direction;
    int& position = voice.position;
    int& fadeIn = voice.fadeIn;
    auto& gate = voice.gate;

    const float perFadeInSample = 1.0f / (float) voice.fadeInLength;
    const int loopEnd = loopStart + loopLength;
    const int steadyFrom = loopStart + fadeLength;
    const int steadyTo = loopEnd - fadeLength;
    const int vectorEnd = silentLastSample ? count - 1 : count;

    const auto advance = [&] (int length)
    {
        index += direction * length;
        position += direction * length;
        fadeIn = juce::jmax (0, fadeIn - length);
    };

    for (int k = 0; k < count;)
    {
        if (k < vectorEnd && ! gate.isSmoothing())
        {
            const int available = vectorEnd - k;
            const float level = gate.getTargetValue();
            const bool inMiddle = position >= steadyFrom && position <= steadyTo;

            // Most of a pass lies away from its edge fades, after the start fade: there every
            // sample is the window times the gate's level.
            if (fadeIn == 0 && inMiddle)
            {
                const int length = juce::jmin (available, direction > 0 ? steadyTo - position + 1 : position - steadyFrom + 1);

                if constexpr (std::is_same_v<Window, Rectangle>)
                {
                    // The rectangle is 1 everywhere inside the pass.
                    sink.template run<fused> (base + k, inLeft, inRight, index, direction, length, ConstantGain { 1.0f * level });
                }
                else if (const int fromStart = position - loopStart;
                         Sink::windowsInItsLoop && (direction > 0 ? fromStart : fromStart - length + 1) >= window.vectorFrom)
                {
                    // The window is worked out inside the mixing loop: one pass over the run.
                    sink.template run<fused> (base + k, inLeft, inRight, index, direction, length,
                                              WindowedGain<fused, Window> { window, fromStart, direction, level });
                }
                else
                {
                    float gains[pieceLength];

                    for (int done = 0; done < length; done += pieceLength)
                    {
                        const int piece = juce::jmin (pieceLength, length - done);

                        forEachWindowed<fused> (window, piece, fromStart + direction * done, direction,
                                         [&] (int j, int, float w) { gains[j] = w * level; });

                        sink.template run<fused> (base + k + done, inLeft, inRight, index + direction * done, direction, piece, gains);
                    }
                }

                advance (length);
                k += length;
                continue;
            }

            // Near the pass's edges or while the start fade runs: the same gains as the
            // sample-by-sample path below, where a fade that does not apply multiplies by 1.
            int length = available;
            if (fadeIn == 0)
                length = juce::jmin (length, direction > 0 ? (position < steadyFrom ? steadyFrom - position : available)
                                                           : (position > steadyTo ? position - steadyTo : available));
            else if (inMiddle)
                length = juce::jmin (length, fadeIn);

            float gains[pieceLength];

            for (int done = 0; done < length; done += pieceLength)
            {
                const int piece = juce::jmin (pieceLength, length - done);
                const int fadeInAtPiece = fadeIn - done;

                forEachWindowed<fused> (window, piece, position + direction * done - loopStart, direction,
                                 [&] (int j, int fromStart, float w)
                {
                    const int toEnd = loopLength - fromStart;
                    const int fadeInLeft = fadeInAtPiece - j;
                    // Limits in place of conditions, and a power-of-two scale in place of a
                    // division: the same values to the bit, in a loop that vectorises.
                    const int intoStartFade = fromStart < fadeLength ? fromStart : fadeLength;
                    const int intoEndFade = toEnd < fadeLength ? toEnd : fadeLength;
                    const int grainFadeLeft = fadeInLeft > 0 ? fadeInLeft : 0;
                    const float startFade = (float) intoStartFade * perFadeSample;
                    const float endFade = (float) intoEndFade * perFadeSample;
                    const float grainFade = 1.0f - (float) grainFadeLeft * perFadeInSample;
                    gains[j] = w * startFade * endFade * grainFade * level;
                });

                sink.template run<fused> (base + k + done, inLeft, inRight, index + direction * done, direction, piece, gains);
            }

            advance (length);
            k += length;
            continue;
        }

        const int fromStart = position - loopStart;
        const int toEnd = loopEnd - position;
        float w = window.template at<fused> (fromStart);

        // Short linear fades at both ends of every pass, so that the jump from the loop's end
        // back to its start never clicks, whatever the window.
        if (fromStart < fadeLength)
            w *= (float) fromStart * perFadeSample;
        if (toEnd < fadeLength)
            w *= (float) toEnd * perFadeSample;

        // A grain started in the middle of its loop would otherwise begin at full level.
        if (fadeIn > 0)
        {
            w *= 1.0f - (float) fadeIn * perFadeInSample;
            --fadeIn;
        }

        w *= gate.getNextValue();

        if (silentLastSample && k == count - 1)
            sink.template sample<fused> (base + k, 0.0f, 0.0f);
        else
            sink.template sample<fused> (base + k, w * inLeft[index], w * inRight[index]);

        index += direction;
        position += direction;
        ++k;
    }
}


#if DRISSEL_HAS_AVX2_PATH
template <typename Sink, typename Window>
DRISSEL_AVX2_FMA __attribute__ ((flatten)) void renderRunAvx2 (DRPlayhead& voice, Sink& sink, int base, const float* inLeft,
                                                          const float* inRight, int index, int count, bool silentLastSample,
                                                          const Window& window)
{
    renderRunOf<true> (voice, sink, base, inLeft, inRight, index, count, silentLastSample, window);
}

bool hasAvx2()
{
    static const bool has = processorHasAvx2AndFma();
    return has;
}
#endif
} // namespace

// One stretch of a pass in which nothing changes but the position: no loop boundary, no wrap
// of the capture.
template <typename Sink, typename Window>
void DRPlayhead::renderRun (Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                            bool silentLastSample, const Window& window)
{
#if DRISSEL_HAS_AVX2_PATH
    if (hasAvx2())
    {
        renderRunAvx2 (*this, sink, base, inLeft, inRight, index, count, silentLastSample, window);
        return;
    }
#endif

    renderRunOf<false> (*this, sink, base, inLeft, inRight, index, count, silentLastSample, window);
}

template <typename Sink>
void DRPlayhead::renderInto (Sink& sink, int numSamples)
{
    const int captureLength = capture->buffer.getNumSamples();

    if (captureLength <= 0 || loopLength <= 0)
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
        const int toPassEnd = direction > 0 ? loopStart + loopLength - position : position - loopStart + 1;
        const int toWrap = direction > 0 ? captureLength - index : index + 1;
        const int count = juce::jmin (numSamples - k, juce::jmax (1, toPassEnd), toWrap);

        const bool endsPass = direction > 0 ? position + count >= loopStart + loopLength : position - count < loopStart;
        const bool silentLast = endsPass && regroupsAtPassEnd;

        if (shape == 0)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, Rectangle { loopLength });
        else if (shape == 3)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, LinearAttack { loopLength });
        else if (shape == 1)
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, NoAttackExpDecay { loopLength });
        else
            renderRun (sink, k, inLeft, inRight, index, count, silentLast, SmoothedTriangle { loopLength });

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
