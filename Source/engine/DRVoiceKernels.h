#pragma once

// The voices' inner loops: what a voice does with the samples it renders (its sinks), its four
// windows, and the run kernel that works through a stretch of a pass, in a portable copy and,
// where the processor has them, one for AVX2 and FMA chosen at run time. The file is compiled
// without the compiler's own fusing of multiplies and adds (see the build files): the kernels
// fuse where they mean to, so a result depends only on which copy runs.

#include "engine/DRInstructionSet.h"
#include "engine/DRLinearGlide.h"
#include "engine/DRMulAdd.h"
#include "engine/DRSimdDispatch.h"
#include "engine/DRWindow.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// What the voice does with the samples it renders. Both sinks get the stretches of a pass in
// which every sample is the capture times a gain (runs) and the samples around the edges of a
// pass one by one; the runs are plain loops over contiguous samples, which the compiler
// vectorises, forwards and backwards.
namespace DRVoiceKernels
{
// Stretches are worked through in pieces of this length, whose gains fit on the stack. A unison
// voice renders at most a scheduling period (512 samples) at once, so its block is one piece:
// in pieces of 256 the defaults cost 8 % more, each piece starting its loops afresh.
constexpr int pieceLength = 512;
// The longest segment of a window worked out by segments.
constexpr int longestSegment = 128;
static_assert (longestSegment <= pieceLength);

template <typename Body>
DRISSEL_ALWAYS_INLINE void forEachRead (int count, int index, int direction, Body&& body)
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
    DRISSEL_ALWAYS_INLINE void run (int k, const float* inLeft, const float* inRight, int index, int direction,
                                   int count, Gain gain)
    {
        float* outLeft = left + k;
        float* outRight = right + k;
        forEachRead (count, index, direction,
                     [=] (int j, int i)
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
    static DRISSEL_ALWAYS_INLINE float mix (float x, float pan, float onto)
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
    DRISSEL_ALWAYS_INLINE void run (int k, const float* inLeft, const float* inRight, int index, int direction,
                                   int count, Gain gain)
    {
        float* outLeft = left + k;
        float* outRight = right + k;
        const auto pl = panLeft.offset (k);
        const auto pr = panRight.offset (k);
        std::int32_t peak = peakBits;

        forEachRead (count, index, direction,
                     [&] (int j, int i)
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
// A window whose one form is plain arithmetic, which the vectorised loops use from the pass's start.
template <typename Window>
struct WholePassForm
{
    static constexpr int vectorFrom = 0;

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float inVector (int fromStart) const
    {
        return static_cast<const Window&> (*this).template at<fused> (fromStart);
    }
};

struct Rectangle : WholePassForm<Rectangle>
{
    explicit Rectangle (int) {}
    template <bool fused>
    DRISSEL_ALWAYS_INLINE float at (int fromStart) const
    {
        return fromStart > 0 ? 1.0f : 0.0f;
    }
};

struct LinearAttack : WholePassForm<LinearAttack>
{
    float perSample;
    explicit LinearAttack (int loopLength)
        : perSample (1.0f / (float) loopLength)
    {}
    template <bool fused>
    DRISSEL_ALWAYS_INLINE float at (int fromStart) const
    {
        return (float) fromStart * perSample;
    }
};

// A window over one segment of a pass as the quadratic through its values at the segment's
// start, middle and end, in the sample's distance from the segment's start.
struct Quadratic
{
    float a, b, c;

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float at (float intoSegment) const
    {
        return mulAdd<fused> (intoSegment, mulAdd<fused> (intoSegment, c, b), a);
    }
};

// The length of the fades at both edges of every pass at 44.1 and 48 kHz (the voice's
// fadeLength); at higher rates they are longer by the voice's rate scale, so that they last as
// long: at 192 kHz 512 samples pass in 2.7 ms, and the no-attack window's sharper onsets, two
// octaves up, came through above 9 kHz.
constexpr int passEdgeFade = 512;

// The gain of the edge fades, intoStart samples from the pass's start and intoEnd from its end
// (each at most the fade's length, whose inverse perFadeSample is): an S-curve, 3u^2 - 2u^3, of
// the product of the two straight fades, which leaves each edge and reaches full level with no
// slope. A straight fade's two corners are kinks, which a grain pitched up plays in fewer output
// samples and a window with a steep start ("no attack") sharpens: they came through above 9 kHz
// at -60 dBFS and more. Where the two fades overlap (loops shorter than two of them) their
// product is still smooth, and elsewhere one of them is 1; one S-curve costs half of two. Plain
// multiplies, and scales that are powers of two, so every copy of the loops gives the same value
// to the bit.
DRISSEL_ALWAYS_INLINE float passEdgeGain (int intoStart, int intoEnd, float perFadeSample)
{
    const float u = ((float) intoStart * perFadeSample) * ((float) intoEnd * perFadeSample);
    return u * u * (3.0f - 2.0f * u);
}

// The tabulated shapes in their closed forms, read at the table's own scale.
//
// Away from a pass's edge fades the smoothed triangle is smooth enough that a quadratic through
// three of its values follows it within 6e-7 over a segment of segmentLength samples, in passes
// long enough (0 where they are not). The closed form's square root and seven terms per sample
// cost more than a third of a plain unison cloud; a quadratic costs two multiply-adds. The
// segments lie at fixed points of the pass, so a sample's gain never depends on where a run
// began, and every way of working out the window (at, and the loops by segments) gives the
// same value for the same sample.
struct SmoothedTriangle
{
    // The closed form serves the vectorised loops outside the segments.
    static constexpr int vectorFrom = 0;

    float perSample;
    // segmentLength is 2 to the segmentShift, or 0 where the pass is too short for segments.
    int segmentShift;
    int segmentLength;
    int segmentsFrom, segmentsTo; // the samples into the pass worked out by segments, both included

    explicit SmoothedTriangle (int loopLength)
        : perSample ((float) (DRWindow::tableScale / (double) loopLength)),
          segmentShift (loopLength >= 40960       ? 7
                            : loopLength >= 10240 ? 6
                                                  : 5),
          segmentLength (loopLength >= 4096 ? 1 << segmentShift : 0),
          segmentsFrom (passEdgeFade),
          segmentsTo (loopLength - passEdgeFade)
    {
        static_assert (longestSegment == 1 << 7);
    }

    // Where the segment of a sample inside the segments starts.
    int segmentStartOf (int fromStart) const { return fromStart & ~(segmentLength - 1); }

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float closedAt (int fromStart) const
    {
        return DRWindow::smoothedTriangleAt<fused> ((float) fromStart * perSample);
    }

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float inVector (int fromStart) const
    {
        return closedAt<fused> (fromStart);
    }

    bool inSegments (int fromStart) const
    {
        return segmentLength > 0 && fromStart >= segmentsFrom && fromStart <= segmentsTo;
    }

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float at (int fromStart) const
    {
        if (! inSegments (fromStart))
            return closedAt<fused> (fromStart);

        // The sample-by-sample path asks for one sample after another of the same segment.
        const int segmentStart = segmentStartOf (fromStart);
        if (segmentStart != lastSegmentStart)
        {
            lastSegment =
                segmentThrough (closedAt<fused> (segmentStart), closedAt<fused> (segmentStart + segmentLength / 2),
                                closedAt<fused> (segmentStart + segmentLength));
            lastSegmentStart = segmentStart;
        }
        return lastSegment.template at<fused> ((float) (fromStart - segmentStart));
    }

    // The last segment at() worked out. A window serves one run, in one copy of the code (fused
    // or not), so the segment's rounding is always that of the copy asking.
    mutable int lastSegmentStart = -1;
    mutable Quadratic lastSegment {};

    // The quadratic of a segment through the window's values at its start, middle and end.
    Quadratic segmentThrough (float atStart, float atMiddle, float atEnd) const
    {
        const float perSample = 1.0f / (float) segmentLength; // a power of two: exact
        return { atStart, (4.0f * atMiddle - 3.0f * atStart - atEnd) * perSample,
                 (2.0f * (atStart + atEnd) - 4.0f * atMiddle) * (perSample * perSample) };
    }
};

// Whether the window's middle is worked out by segments (see SmoothedTriangle).
template <typename Window>
int segmentLengthOf (const Window& window)
{
    if constexpr (std::is_same_v<Window, SmoothedTriangle>)
        return window.segmentLength;
    else
        return 0;
}

struct NoAttackExpDecay
{
    float perSample;
    const float* table = DRWindow::table (DRWindowShape::noAttackExpDecay);
    int vectorFrom;

    explicit NoAttackExpDecay (int loopLength)
        : perSample ((float) (DRWindow::tableScale / (double) loopLength)),
          vectorFrom ((int) std::ceil (DRWindow::expDecayClosedFrom * (double) loopLength / DRWindow::tableScale) + 1)
    {}

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float at (int fromStart) const
    {
        const float t = (float) fromStart * perSample;
        return t < DRWindow::expDecayClosedFrom ? DRWindow::tableAt (table, t)
                                                : DRWindow::noAttackExpDecayAt<fused> (t);
    }

    template <bool fused>
    DRISSEL_ALWAYS_INLINE float inVector (int fromStart) const
    {
        return DRWindow::noAttackExpDecayAt<fused> ((float) fromStart * perSample);
    }
};

// What a run reads of its voice's loop, and the read position, start fade and gate it moves on.
struct Run
{
    int loopStart;
    int loopLength;
    int direction;
    int fadeInLength;
    int edgeFadeLength; // a power of two
    int& position;
    int& fadeIn;
    DRLinearGlide& gate;
    DRInstructionSet instructionSet; // one the processor runs
};

// One stretch of a pass in which nothing changes but the position: no loop boundary, no wrap
// of the capture. Renders count samples into the sink from base on, reading the capture from
// index; with silentLastSample the run's last sample is written silent (the voice waits at the
// pass's end for its new ratio).
template <typename Sink, typename Window>
void renderRun (Run& voice, Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                bool silentLastSample, const Window& window);
} // namespace DRVoiceKernels
