#include "engine/DRVoiceKernels.h"

#include "engine/DRPlayhead.h"

namespace DRVoiceKernels
{
namespace
{
// The fades' steps are exact: their lengths, fadeLength times fadeScaleFor, are powers of two.
static_assert ((DRPlayhead::fadeLength & (DRPlayhead::fadeLength - 1)) == 0);
static_assert (DRPlayhead::fadeLength == passEdgeFade);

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

// The window's values times level over count samples of a pass's middle from fromStart on,
// forwards or backwards, a segment's quadratic at a time. The values at the segments' ends and
// middles, and the quadratics through them, are worked out for several segments at once, in
// loops the compiler vectorises; a segment then costs little more than its own loop.
constexpr int segmentsAtOnce = 16;

// The window at numPoints points half a segment apart, from lowest samples into the pass: the
// starts, middles and ends of consecutive segments.
template <bool fused>
DRISSEL_ALWAYS_INLINE void segmentPoints (const SmoothedTriangle& window, int lowest, int numPoints, float* values)
{
    const int half = window.segmentLength / 2;

    for (int v = 0; v < numPoints; ++v)
        values[v] = window.template closedAt<fused> (lowest + v * half);
}

// The quadratics of the given number of consecutive segments (at most segmentsAtOnce), the
// first starting lowest samples into the pass.
template <bool fused>
DRISSEL_ALWAYS_INLINE void segmentQuadratics (const SmoothedTriangle& window, int lowest, int segments,
                                              Quadratic* quadratics)
{
    float values[2 * segmentsAtOnce + 1];
    segmentPoints<fused> (window, lowest, 2 * segments + 1, values);

    for (int q = 0; q < segments; ++q)
        quadratics[q] = window.segmentThrough (values[2 * q], values[2 * q + 1], values[2 * q + 2]);
}

template <bool fused>
DRISSEL_ALWAYS_INLINE void segmentValues (const SmoothedTriangle& window, int fromStart, int direction, int count,
                                          float level, float* out)
{
    const int segmentLength = window.segmentLength;
    const int shift = window.segmentShift;
    Quadratic quadratics[segmentsAtOnce];

    for (int done = 0; done < count;)
    {
        const int from = fromStart + direction * done;
        const int last = from + direction * (count - done - 1);
        const int segments = juce::jmin (segmentsAtOnce, std::abs ((last >> shift) - (from >> shift)) + 1);
        const int firstSegmentStart = window.segmentStartOf (from);
        const int lowest = direction > 0 ? firstSegmentStart : firstSegmentStart - (segments - 1) * segmentLength;

        segmentQuadratics<fused> (window, lowest, segments, quadratics);

        int index = (firstSegmentStart - lowest) >> shift;
        int intoSegment = from - firstSegmentStart;

        for (int s = 0; s < segments && done < count; ++s)
        {
            const int length = juce::jmin (count - done, direction > 0 ? segmentLength - intoSegment : intoSegment + 1);
            const auto quadratic = quadratics[index];
            float* segmentOut = out + done;

            if (direction > 0)
                for (int j = 0; j < length; ++j)
                    segmentOut[j] = quadratic.template at<fused> ((float) (intoSegment + j)) * level;
            else
                for (int j = 0; j < length; ++j)
                    segmentOut[j] = quadratic.template at<fused> ((float) (intoSegment - j)) * level;

            done += length;
            index += direction;
            intoSegment = direction > 0 ? 0 : segmentLength - 1;
        }
    }
}

// Works out window values for a piece of a run, in a vectorised loop where the window allows.
template <bool fused, typename Window, typename Body>
DRISSEL_ALWAYS_INLINE void forEachWindowedPlainly (const Window& window, int count, int fromStart, int direction,
                                                   Body&& body)
{
    const int lowest = direction > 0 ? fromStart : fromStart - count + 1;

    if (lowest >= window.vectorFrom)
        forEachRead (count, fromStart, direction,
                     [&] (int j, int from) { body (j, from, window.template inVector<fused> (from)); });
    else
        forEachRead (count, fromStart, direction,
                     [&] (int j, int from) { body (j, from, window.template at<fused> (from)); });
}

template <bool fused, typename Window, typename Body>
DRISSEL_ALWAYS_INLINE void forEachWindowed (const Window& window, int count, int fromStart, int direction, Body&& body)
{
    if constexpr (std::is_same_v<Window, SmoothedTriangle>)
    {
        if (window.segmentLength > 0)
        {
            // Stretches inside the segments and outside them, each worked out its own way.
            for (int done = 0; done < count;)
            {
                const int from = fromStart + direction * done;
                const bool inside = window.inSegments (from);
                int length = count - done;
                if (direction > 0)
                    length = juce::jmin (length,
                                         inside ? window.segmentsTo - from + 1
                                                : (from < window.segmentsFrom ? window.segmentsFrom - from : length));
                else
                    length = juce::jmin (length,
                                         inside ? from - window.segmentsFrom + 1
                                                : (from > window.segmentsTo ? from - window.segmentsTo : length));

                const auto shifted = [&] (int j, int at, float w) { body (done + j, at, w); };
                if (inside)
                {
                    // The segments' values first, then the body over them: two loops that vectorise.
                    length = juce::jmin (length, pieceLength);
                    float values[pieceLength];
                    segmentValues<fused> (window, from, direction, length, 1.0f, values);
                    forEachRead (length, from, direction, [&] (int j, int at) { shifted (j, at, values[j]); });
                }
                else
                {
                    forEachWindowedPlainly<fused> (window, length, from, direction, shifted);
                }
                done += length;
            }
            return;
        }
    }

    forEachWindowedPlainly<fused> (window, count, fromStart, direction, body);
}

#if DRISSEL_HAS_AVX2_PATH
DRISSEL_AVX512_INTRINSICS_BEGIN

template <typename Sink>
constexpr bool isSteadyMixingSink =
    std::is_same_v<Sink, MixingSink<SteadyPan, true>> || std::is_same_v<Sink, MixingSink<SteadyPan, false>>;

// The middle of a smoothed-triangle pass played forwards, as a settled pan mixes it: each
// sample's gain worked out from its segment's quadratic in the mixing loop itself, sixteen
// samples a step, the lanes taking their segment's coefficients from registers that hold
// sixteen segments. Where the gains went through a buffer first, the two passes over it and the
// loops of each segment cost more than the arithmetic; with 32 registers the one loop fits.
// Every sample's arithmetic is that of segmentValues and the sink's run, to the bit.
template <typename Sink>
DRISSEL_AVX512_LOOPS void mixSmoothedTriangleForwardAvx512 (Sink& sink, int k, const float* inLeft,
                                                            const float* inRight, int index, int count,
                                                            const SmoothedTriangle& window, int fromStart, float level)
{
    constexpr bool replacing = std::is_same_v<Sink, MixingSink<SteadyPan, true>>;
    const int shift = window.segmentShift;
    const __m128i shiftCount = _mm_cvtsi32_si128 (shift);
    const __m512i intoSegmentMask = _mm512_set1_epi32 (window.segmentLength - 1);
    const __m512i lanes = _mm512_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i magnitudeMask = _mm512_set1_epi32 (0x7fffffff);
    const __m512 levels = _mm512_set1_ps (level);
    const __m512 panLeft = _mm512_set1_ps (sink.panLeft.value);
    const __m512 panRight = _mm512_set1_ps (sink.panRight.value);
    const __m512i evens = _mm512_setr_epi32 (0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odds = _mm512_add_epi32 (evens, _mm512_set1_epi32 (1));
    const __m512i evensAfterFirst = _mm512_add_epi32 (evens, _mm512_set1_epi32 (2)); // the last lane's end apart
    const __m512 two = _mm512_set1_ps (2.0f), three = _mm512_set1_ps (3.0f), four = _mm512_set1_ps (4.0f);
    const float segmentPerSample = 1.0f / (float) window.segmentLength; // a power of two: exact
    const __m512 perSample = _mm512_set1_ps (segmentPerSample);
    const __m512 perSampleSquared = _mm512_set1_ps (segmentPerSample * segmentPerSample);
    float* const outLeft = sink.left + k;
    float* const outRight = sink.right + k;
    __m512i peak = _mm512_setzero_si512();

    for (int done = 0; done < count;)
    {
        const int from = fromStart + done;
        const int firstSegment = from >> shift;
        const int segments = juce::jmin (segmentsAtOnce, ((from + count - done - 1) >> shift) - firstSegment + 1);
        const int length = juce::jmin (count - done, ((firstSegment + segments) << shift) - from);

        // Each lane's segment through its start, middle and end, as segmentThrough has it. The
        // points of all sixteen segments, however many are needed: a loop of a fixed length
        // vectorises whole, where the last points of a shorter one went one at a time.
        constexpr int numPoints = 3 * segmentsAtOnce;
        float values[numPoints];
        segmentPoints<true> (window, firstSegment << shift, numPoints, values);
        const __m512 firstPoints = _mm512_loadu_ps (values), nextPoints = _mm512_loadu_ps (values + 16);
        const __m512 a = _mm512_permutex2var_ps (firstPoints, evens, nextPoints);
        const __m512 middles = _mm512_permutex2var_ps (firstPoints, odds, nextPoints);
        const __m512 ends = _mm512_mask_mov_ps (_mm512_permutex2var_ps (firstPoints, evensAfterFirst, nextPoints),
                                                0x8000, _mm512_set1_ps (values[32]));
        const __m512 b = _mm512_mul_ps (
            _mm512_sub_ps (_mm512_sub_ps (_mm512_mul_ps (four, middles), _mm512_mul_ps (three, a)), ends), perSample);
        const __m512 c =
            _mm512_mul_ps (_mm512_sub_ps (_mm512_mul_ps (two, _mm512_add_ps (a, ends)), _mm512_mul_ps (four, middles)),
                           perSampleSquared);
        const __m512i firstSegments = _mm512_set1_epi32 (firstSegment);

        for (int j = 0; j < length; j += 16)
        {
            const int at = done + j;
            const __mmask16 mask = (__mmask16) (length - j >= 16 ? 0xffff : (1u << (length - j)) - 1u);
            const __m512i fromStarts = _mm512_add_epi32 (_mm512_set1_epi32 (fromStart + at), lanes);
            const __m512i segment = _mm512_sub_epi32 (_mm512_srl_epi32 (fromStarts, shiftCount), firstSegments);
            const __m512 intoSegment = _mm512_cvtepi32_ps (_mm512_and_si512 (fromStarts, intoSegmentMask));

            // Quadratic::at, then the level, as segmentValues has them.
            const __m512 inner =
                _mm512_fmadd_ps (intoSegment, _mm512_permutexvar_ps (segment, c), _mm512_permutexvar_ps (segment, b));
            const __m512 gain =
                _mm512_mul_ps (_mm512_fmadd_ps (intoSegment, inner, _mm512_permutexvar_ps (segment, a)), levels);

            const __m512 l = _mm512_mul_ps (gain, _mm512_maskz_loadu_ps (mask, inLeft + index + at));
            const __m512 r = _mm512_mul_ps (gain, _mm512_maskz_loadu_ps (mask, inRight + index + at));
            peak = _mm512_max_epi32 (peak,
                                     _mm512_max_epi32 (_mm512_and_si512 (_mm512_castps_si512 (l), magnitudeMask),
                                                       _mm512_and_si512 (_mm512_castps_si512 (r), magnitudeMask)));

            if constexpr (replacing)
            {
                _mm512_mask_storeu_ps (outLeft + at, mask, _mm512_mul_ps (l, panLeft));
                _mm512_mask_storeu_ps (outRight + at, mask, _mm512_mul_ps (r, panRight));
            }
            else
            {
                _mm512_mask_storeu_ps (outLeft + at, mask,
                                       _mm512_fmadd_ps (l, panLeft, _mm512_maskz_loadu_ps (mask, outLeft + at)));
                _mm512_mask_storeu_ps (outRight + at, mask,
                                       _mm512_fmadd_ps (r, panRight, _mm512_maskz_loadu_ps (mask, outRight + at)));
            }
        }

        done += length;
    }

    sink.peakBits = std::max (sink.peakBits, _mm512_reduce_max_epi32 (peak));
}

DRISSEL_AVX512_INTRINSICS_END

// The same one pass in AVX2 registers, eight samples a step, each lane taking its segment's
// coefficients from registers that hold eight segments, in either direction: played backwards,
// a step reads its eight samples in one load and reverses them. A step never straddles the
// eighth segment: the next eight are worked out from the segment the step falls in, and only the
// run's last samples (fewer than eight) go one at a time, with the same fused arithmetic, where
// masked loads and stores would be slow on some processors. Every sample's arithmetic is that
// of segmentValues and the sink's run, to the bit.
template <int direction, typename Sink>
DRISSEL_AVX2_FMA void mixSmoothedTriangleAvx2 (Sink& sink, int k, const float* inLeft, const float* inRight, int index,
                                               int count, const SmoothedTriangle& window, int fromStart, float level)
{
    constexpr bool replacing = std::is_same_v<Sink, MixingSink<SteadyPan, true>>;
    constexpr bool forwards = direction > 0;
    constexpr int segmentsInRegisters = 8;
    const int shift = window.segmentShift;
    const __m128i shiftCount = _mm_cvtsi32_si128 (shift);
    const __m256i intoSegmentMask = _mm256_set1_epi32 (window.segmentLength - 1);
    const __m256i lanes = forwards ? _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7)
                                   : _mm256_setr_epi32 (0, -1, -2, -3, -4, -5, -6, -7);
    const __m256i reversed = _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i magnitudeMask = _mm256_set1_epi32 (0x7fffffff);
    const __m256 levels = _mm256_set1_ps (level);
    const float panLeft = sink.panLeft.value, panRight = sink.panRight.value;
    const __m256 panLefts = _mm256_set1_ps (panLeft), panRights = _mm256_set1_ps (panRight);
    float* const outLeft = sink.left + k;
    float* const outRight = sink.right + k;
    __m256i peak = _mm256_setzero_si256();
    std::int32_t peakBits = sink.peakBits;

    for (int done = 0; done < count;)
    {
        // The eight segments from the one the next sample falls in, on in the direction of play.
        const int nextSegment = (fromStart + direction * done) >> shift;
        const int lowestSegment = forwards ? nextSegment : nextSegment - (segmentsInRegisters - 1);
        // How many samples from the run's start lie before the end of them.
        const int batchEnd = forwards ? ((lowestSegment + segmentsInRegisters) << shift) - fromStart
                                      : fromStart - lowestSegment * (1 << shift) + 1;

        // Their quadratics, the points in a loop of a fixed length that vectorises whole.
        constexpr int numPoints = 3 * segmentsInRegisters;
        float values[numPoints];
        // Played backwards, the lowest of the segments may lie before the pass: multiplied, not
        // shifted, as a negative number may not be.
        segmentPoints<true> (window, lowestSegment * (1 << shift), numPoints, values);
        // Each segment through its start, middle and end, as segmentThrough has it, in vectors: the
        // points loaded as they were stored and sorted by shuffles. Worked out one by one, their
        // eight stores each held up the load of the vector made of them.
        const __m256 points0 = _mm256_loadu_ps (values), points1 = _mm256_loadu_ps (values + 8),
                     points2 = _mm256_loadu_ps (values + 16);
        // [0 2 8 10 | 4 6 12 14] and [1 3 9 11 | 5 7 13 15], put in order across the halves.
        const __m256 a = _mm256_castpd_ps (
            _mm256_permute4x64_pd (_mm256_castps_pd (_mm256_shuffle_ps (points0, points1, _MM_SHUFFLE (2, 0, 2, 0))),
                                   _MM_SHUFFLE (3, 1, 2, 0)));
        const __m256 middles = _mm256_castpd_ps (
            _mm256_permute4x64_pd (_mm256_castps_pd (_mm256_shuffle_ps (points0, points1, _MM_SHUFFLE (3, 1, 3, 1))),
                                   _MM_SHUFFLE (3, 1, 2, 0)));
        // The ends, points 2 to 16: each segment's start but one further on.
        const __m256 ends = _mm256_blend_ps (_mm256_permutevar8x32_ps (a, _mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 0)),
                                             _mm256_broadcastss_ps (_mm256_castps256_ps128 (points2)), 0x80);
        const float segmentPerSample = 1.0f / (float) window.segmentLength; // a power of two: exact
        const __m256 b = _mm256_mul_ps (_mm256_sub_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_set1_ps (4.0f), middles),
                                                                      _mm256_mul_ps (_mm256_set1_ps (3.0f), a)),
                                                       ends),
                                        _mm256_set1_ps (segmentPerSample));
        const __m256 c = _mm256_mul_ps (_mm256_sub_ps (_mm256_mul_ps (_mm256_set1_ps (2.0f), _mm256_add_ps (a, ends)),
                                                       _mm256_mul_ps (_mm256_set1_ps (4.0f), middles)),
                                        _mm256_set1_ps (segmentPerSample * segmentPerSample));
        // For the last samples, one at a time.
        alignas (32) float as[segmentsInRegisters], bs[segmentsInRegisters], cs[segmentsInRegisters];
        _mm256_store_ps (as, a);
        _mm256_store_ps (bs, b);
        _mm256_store_ps (cs, c);
        const __m256i lowestSegments = _mm256_set1_epi32 (lowestSegment);

        // One step of eight samples from done on, each with its gain.
        const auto mixStep = [&] (__m256 gain) DRISSEL_AVX2_FMA
        {
            // The step's eight samples of the capture, in the order they are played.
            __m256 inL, inR;
            if constexpr (forwards)
            {
                inL = _mm256_loadu_ps (inLeft + index + done);
                inR = _mm256_loadu_ps (inRight + index + done);
            }
            else
            {
                inL = _mm256_permutevar8x32_ps (_mm256_loadu_ps (inLeft + index - done - 7), reversed);
                inR = _mm256_permutevar8x32_ps (_mm256_loadu_ps (inRight + index - done - 7), reversed);
            }

            const __m256 l = _mm256_mul_ps (gain, inL);
            const __m256 r = _mm256_mul_ps (gain, inR);
            peak = _mm256_max_epi32 (peak,
                                     _mm256_max_epi32 (_mm256_and_si256 (_mm256_castps_si256 (l), magnitudeMask),
                                                       _mm256_and_si256 (_mm256_castps_si256 (r), magnitudeMask)));

            if constexpr (replacing)
            {
                _mm256_storeu_ps (outLeft + done, _mm256_mul_ps (l, panLefts));
                _mm256_storeu_ps (outRight + done, _mm256_mul_ps (r, panRights));
            }
            else
            {
                _mm256_storeu_ps (outLeft + done, _mm256_fmadd_ps (l, panLefts, _mm256_loadu_ps (outLeft + done)));
                _mm256_storeu_ps (outRight + done, _mm256_fmadd_ps (r, panRights, _mm256_loadu_ps (outRight + done)));
            }
        };

        while (done + 8 <= count && done + 8 <= batchEnd)
        {
            const int fromStartHere = fromStart + direction * done;
            const int intoSegmentHere = fromStartHere & (window.segmentLength - 1);
            // The samples of this segment from here on, in the direction of play.
            const int leftInSegment = forwards ? window.segmentLength - intoSegmentHere : intoSegmentHere + 1;

            if (leftInSegment >= 8)
            {
                // Whole steps inside one segment: its coefficients the same in every lane, and the
                // distances into it counted on in the vector (whole numbers, exact in floats), where
                // every step took them and the lanes' segments from its position. Quadratic::at,
                // then the level, as segmentValues has them.
                const int steps = juce::jmin (leftInSegment, count - done, batchEnd - done) / 8;
                const __m256i segment = _mm256_set1_epi32 ((fromStartHere >> shift) - lowestSegment);
                const __m256 segmentA = _mm256_permutevar8x32_ps (a, segment);
                const __m256 segmentB = _mm256_permutevar8x32_ps (b, segment);
                const __m256 segmentC = _mm256_permutevar8x32_ps (c, segment);
                const __m256 stepOn = _mm256_set1_ps (forwards ? 8.0f : -8.0f);
                __m256 intoSegment = _mm256_cvtepi32_ps (_mm256_add_epi32 (_mm256_set1_epi32 (intoSegmentHere), lanes));

                for (const int stepsEnd = done + 8 * steps; done < stepsEnd; done += 8)
                {
                    const __m256 inner = _mm256_fmadd_ps (intoSegment, segmentC, segmentB);
                    mixStep (_mm256_mul_ps (_mm256_fmadd_ps (intoSegment, inner, segmentA), levels));
                    intoSegment = _mm256_add_ps (intoSegment, stepOn);
                }
                continue;
            }

            // A step that straddles two segments: each lane takes its segment's coefficients.
            const __m256i fromStarts = _mm256_add_epi32 (_mm256_set1_epi32 (fromStartHere), lanes);
            const __m256i segment = _mm256_sub_epi32 (_mm256_srl_epi32 (fromStarts, shiftCount), lowestSegments);
            const __m256 intoSegment = _mm256_cvtepi32_ps (_mm256_and_si256 (fromStarts, intoSegmentMask));
            const __m256 inner = _mm256_fmadd_ps (intoSegment, _mm256_permutevar8x32_ps (c, segment),
                                                  _mm256_permutevar8x32_ps (b, segment));
            mixStep (
                _mm256_mul_ps (_mm256_fmadd_ps (intoSegment, inner, _mm256_permutevar8x32_ps (a, segment)), levels));
            done += 8;
        }

        if (count - done >= 8)
            continue; // the next step would straddle the eighth segment

        for (; done < count && done < batchEnd; ++done)
        {
            const int fromStartHere = fromStart + direction * done;
            const int segment = (fromStartHere >> shift) - lowestSegment;
            const Quadratic quadratic { as[segment], bs[segment], cs[segment] };
            const float gain = quadratic.at<true> ((float) (fromStartHere & (window.segmentLength - 1))) * level;
            const float l = gain * inLeft[index + direction * done];
            const float r = gain * inRight[index + direction * done];
            peakBits = std::max (peakBits, std::max (magnitudeBits (l), magnitudeBits (r)));
            outLeft[done] = Sink::template mix<true> (l, panLeft, outLeft[done]);
            outRight[done] = Sink::template mix<true> (r, panRight, outRight[done]);
        }
    }

    // The eight lanes' largest, folded.
    __m128i folded = _mm_max_epi32 (_mm256_castsi256_si128 (peak), _mm256_extracti128_si256 (peak, 1));
    folded = _mm_max_epi32 (folded, _mm_shuffle_epi32 (folded, _MM_SHUFFLE (1, 0, 3, 2)));
    folded = _mm_max_epi32 (folded, _mm_shuffle_epi32 (folded, _MM_SHUFFLE (2, 3, 0, 1)));
    sink.peakBits = std::max (peakBits, _mm_cvtsi128_si32 (folded));
}
#endif

// Which one-pass mix of the smoothed triangle's middle a copy has, if any.
enum class OnePassMix
{
    none,
    avx2,
    avx512
};

// Every playing grain runs through a stretch of its pass for every sample, so while the gate
// stands still the gains are worked out a piece at a time in loops the compiler vectorises,
// and only a gliding gate or a pass's silenced last sample take the sample-by-sample path.
//
// The body of renderRun, compiled once for the baseline instruction set and, where the
// processor has them, once more for AVX2 and FMA: eight samples a step instead of four, and the
// peak scan's integer maximum in one instruction instead of four.
//
// fixedEdgeFade, where it is not 0, is the voice's edge fade length as a constant of the loops.
template <bool fused, typename Sink, typename Window, OnePassMix onePass = OnePassMix::none, int fixedEdgeFade = 0>
DRISSEL_ALWAYS_INLINE void renderRunOf (Run& voice, Sink& sink, int base, const float* inLeft, const float* inRight,
                                        int index, int count, bool silentLastSample, const Window& window)
{
    const int fadeLength = fixedEdgeFade > 0 ? fixedEdgeFade : voice.edgeFadeLength;
    const float perEdgeFadeSample = 1.0f / (float) fadeLength;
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
        if (k < vectorEnd)
        {
            const int available = vectorEnd - k;
            const bool gliding = gate.isSmoothing();
            const float level = gate.getTargetValue();
            const bool inMiddle = position >= steadyFrom && position <= steadyTo;

            // Most of a pass lies away from its edge fades, after the start fade: there every
            // sample is the window times the gate's level.
            if (! gliding && fadeIn == 0 && inMiddle)
            {
                const int length =
                    juce::jmin (available, direction > 0 ? steadyTo - position + 1 : position - steadyFrom + 1);

                if constexpr (std::is_same_v<Window, Rectangle>)
                {
                    // The rectangle is 1 everywhere inside the pass.
                    sink.template run<fused> (base + k, inLeft, inRight, index, direction, length,
                                              ConstantGain { 1.0f * level });
                }
                else if (segmentLengthOf (window) > 0)
                {
                    if constexpr (std::is_same_v<Window, SmoothedTriangle>)
                    {
#if DRISSEL_HAS_AVX2_PATH
                        if constexpr (onePass != OnePassMix::none && isSteadyMixingSink<Sink>)
                        {
                            const int fromStart = position - loopStart;
                            if (direction > 0 && onePass == OnePassMix::avx512)
                                mixSmoothedTriangleForwardAvx512 (sink, base + k, inLeft, inRight, index, length,
                                                                  window, fromStart, level);
                            else if (direction > 0)
                                mixSmoothedTriangleAvx2<1> (sink, base + k, inLeft, inRight, index, length, window,
                                                            fromStart, level);
                            else
                                mixSmoothedTriangleAvx2<-1> (sink, base + k, inLeft, inRight, index, length, window,
                                                             fromStart, level);
                            advance (length);
                            k += length;
                            continue;
                        }
#endif
                        // A piece's gains by segments, then one mixing loop over the piece: a mixing
                        // loop per segment would spend as much on starting and ending as on mixing.
                        float gains[pieceLength];

                        for (int done = 0; done < length; done += pieceLength)
                        {
                            const int piece = juce::jmin (pieceLength, length - done);
                            segmentValues<fused> (window, position - loopStart + direction * done, direction, piece,
                                                  level, gains);
                            sink.template run<fused> (base + k + done, inLeft, inRight, index + direction * done,
                                                      direction, piece, gains);
                        }
                    }
                }
                else if (const int fromStart = position - loopStart; Sink::windowsInItsLoop &&
                         (direction > 0 ? fromStart : fromStart - length + 1) >= window.vectorFrom)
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

                        sink.template run<fused> (base + k + done, inLeft, inRight, index + direction * done, direction,
                                                  piece, gains);
                    }
                }

                advance (length);
                k += length;
                continue;
            }

            // Near the pass's edges, while the start fade runs or while the gate glides: the same
            // gains as the sample-by-sample path below, where a fade that does not apply
            // multiplies by 1. The gate's glide steps one sample after another, so its levels
            // are taken first, then the gains worked out in a loop that vectorises.
            int length = available;
            if (! gliding && fadeIn == 0)
                length = juce::jmin (length,
                                     direction > 0 ? (position < steadyFrom ? steadyFrom - position : available)
                                                   : (position > steadyTo ? position - steadyTo : available));
            else if (! gliding && inMiddle)
                length = juce::jmin (length, fadeIn);

            float gains[pieceLength], levels[pieceLength];

            for (int done = 0; done < length; done += pieceLength)
            {
                const int piece = juce::jmin (pieceLength, length - done);
                const int fadeInAtPiece = fadeIn - done;

                if (gliding)
                    gate.next (levels, piece);
                else
                    std::fill (levels, levels + piece, level);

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
                                            const float edgeFade =
                                                passEdgeGain (intoStartFade, intoEndFade, perEdgeFadeSample);
                                            const float grainFade = 1.0f - (float) grainFadeLeft * perFadeInSample;
                                            gains[j] = w * edgeFade * grainFade * levels[j];
                                        });

                sink.template run<fused> (base + k + done, inLeft, inRight, index + direction * done, direction, piece,
                                          gains);
            }

            advance (length);
            k += length;
            continue;
        }

        const int fromStart = position - loopStart;
        const int toEnd = loopEnd - position;
        float w = window.template at<fused> (fromStart);

        // Short fades at both ends of every pass, so that the jump from the loop's end back to
        // its start never clicks, whatever the window.
        if (fromStart < fadeLength || toEnd < fadeLength)
            w *= passEdgeGain (juce::jmin (fromStart, fadeLength), juce::jmin (toEnd, fadeLength), perEdgeFadeSample);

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
template <int fixedEdgeFade, typename Sink, typename Window>
DRISSEL_AVX2_FMA __attribute__ ((flatten)) void renderRunAvx2 (Run& voice, Sink& sink, int base, const float* inLeft,
                                                               const float* inRight, int index, int count,
                                                               bool silentLastSample, const Window& window)
{
    renderRunOf<true, Sink, Window, OnePassMix::avx2, fixedEdgeFade> (voice, sink, base, inLeft, inRight, index, count,
                                                                      silentLastSample, window);
}

// The same again in AVX-512 registers, where the processor prefers them: sixteen samples a
// step, and as many bytes loaded at once. Each sample's arithmetic is that of the AVX2 copy, so
// the samples are the same to the bit.
template <int fixedEdgeFade, typename Sink, typename Window>
DRISSEL_AVX512_LOOPS __attribute__ ((flatten)) void
renderRunAvx512 (Run& voice, Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                 bool silentLastSample, const Window& window)
{
    renderRunOf<true, Sink, Window, OnePassMix::avx512, fixedEdgeFade> (voice, sink, base, inLeft, inRight, index,
                                                                        count, silentLastSample, window);
}

#endif

template <int fixedEdgeFade, typename Sink, typename Window>
void renderRunIn (Run& voice, Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                  bool silentLastSample, const Window& window)
{
#if DRISSEL_HAS_AVX2_PATH
    if (voice.instructionSet == DRInstructionSet::avx512)
    {
        renderRunAvx512<fixedEdgeFade> (voice, sink, base, inLeft, inRight, index, count, silentLastSample, window);
        return;
    }

    if (voice.instructionSet == DRInstructionSet::avx2)
    {
        renderRunAvx2<fixedEdgeFade> (voice, sink, base, inLeft, inRight, index, count, silentLastSample, window);
        return;
    }
#endif

    renderRunOf<false, Sink, Window, OnePassMix::none, fixedEdgeFade> (voice, sink, base, inLeft, inRight, index, count,
                                                                       silentLastSample, window);
}
} // namespace

// At 44.1 and 48 kHz, where most music is made, the edge fades' length is a constant of the
// loops, as cheap as it was before they scaled with the rate; a length known only at run time
// made the passes of short grains 10 % dearer.
template <typename Sink, typename Window>
void renderRun (Run& voice, Sink& sink, int base, const float* inLeft, const float* inRight, int index, int count,
                bool silentLastSample, const Window& window)
{
    if (voice.edgeFadeLength == passEdgeFade)
        renderRunIn<passEdgeFade> (voice, sink, base, inLeft, inRight, index, count, silentLastSample, window);
    else
        renderRunIn<0> (voice, sink, base, inLeft, inRight, index, count, silentLastSample, window);
}

// Every sink a voice renders into, with every window.
#define DRISSEL_RENDER_RUN_FOR_WINDOWS(Sink)                                                                           \
 template void renderRun (Run&, Sink&, int, const float*, const float*, int, int, bool, const Rectangle&);             \
 template void renderRun (Run&, Sink&, int, const float*, const float*, int, int, bool, const LinearAttack&);          \
 template void renderRun (Run&, Sink&, int, const float*, const float*, int, int, bool, const SmoothedTriangle&);      \
 template void renderRun (Run&, Sink&, int, const float*, const float*, int, int, bool, const NoAttackExpDecay&);

using SteadyReplacing = MixingSink<SteadyPan, true>;
using SteadyAdding = MixingSink<SteadyPan, false>;
using GlidingReplacing = MixingSink<GlidingPan, true>;
using GlidingAdding = MixingSink<GlidingPan, false>;

DRISSEL_RENDER_RUN_FOR_WINDOWS (ReplacingSink)
DRISSEL_RENDER_RUN_FOR_WINDOWS (SteadyReplacing)
DRISSEL_RENDER_RUN_FOR_WINDOWS (SteadyAdding)
DRISSEL_RENDER_RUN_FOR_WINDOWS (GlidingReplacing)
DRISSEL_RENDER_RUN_FOR_WINDOWS (GlidingAdding)
#undef DRISSEL_RENDER_RUN_FOR_WINDOWS
} // namespace DRVoiceKernels
