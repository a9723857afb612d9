#include "engine/DRReverb.h"
#include "engine/DRInstructionSet.h"
#include "engine/DRSimdDispatch.h"

#include <algorithm>
#include <cstring>

// The combs run in SSE lanes, which every processor the plug-in is built for has.
#if ! JUCE_USE_SSE_INTRINSICS
# error "The reverb's combs need SSE"
#endif
#include <xmmintrin.h>

namespace
{
// Delays in samples at 44.1 kHz; the right side's are longer by the stereo spread.
constexpr short combTunings[] = { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr short allPassTunings[] = { 556, 441, 341, 225 };
constexpr int stereoSpread = 23;
constexpr double smoothingSeconds = 0.01;

bool isFrozen (float freezeMode) { return freezeMode >= 0.5f; }

} // namespace

DRReverb::DRReverb()
{
    useInstructionSet (bestInstructionSet());
    setParameters ({});
    prepare (44100.0);
}

void DRReverb::setParameters (const juce::Reverb::Parameters& p)
{
    parameters = p;
    const float wet = p.wetLevel * 3.0f;
    dryGain.setTargetValue (p.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + p.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - p.width));

    const bool frozen = isFrozen (p.freezeMode);
    inputGain = frozen ? 0.0f : 0.015f;
    damping.setTargetValue (frozen ? 0.0f : p.damping * 0.4f);
    feedback.setTargetValue (frozen ? 1.0f : p.roomSize * 0.28f + 0.7f);
}

void DRReverb::prepare (double sampleRate)
{
    const int rate = (int) sampleRate;
    const auto scaled = [rate] (int tuning) { return (rate * tuning) / 44100; };

    size_t total = 0;
    for (int side = 0; side < 2; ++side)
    {
        for (int j = 0; j < numCombs; ++j)
            total += (size_t) scaled (combTunings[j] + side * stereoSpread);
        for (int j = 0; j < numAllPasses; ++j)
            total += (size_t) scaled (allPassTunings[j] + side * stereoSpread);
    }

    storage.assign (total, 0.0f);
    float* next = storage.data();

    const auto place = [&next] (Delay& delay, int length)
    {
        delay = { next, length, 0 };
        next += length;
    };

    for (int side = 0; side < 2; ++side)
    {
        for (int j = 0; j < numCombs; ++j)
            place (combs[(size_t) side][(size_t) j], scaled (combTunings[j] + side * stereoSpread));
        for (int j = 0; j < numAllPasses; ++j)
            place (allPasses[(size_t) side][(size_t) j], scaled (allPassTunings[j] + side * stereoSpread));
    }

    for (auto& side : combMemory)
        side.fill (0.0f);

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothingSeconds);
}

void DRReverb::reset()
{
    std::fill (storage.begin(), storage.end(), 0.0f);

    for (auto& side : combMemory)
        side.fill (0.0f);
}

// A piece may not run past the end of any comb's delay. Since it starts within every one of
// them, it is then no longer than the shortest, so everything a piece reads from a comb was
// written before it. The all-passes take their own wraps within a piece.
int DRReverb::samplesToNextWrap (int limit) const
{
    for (int side = 0; side < 2; ++side)
        for (const auto& delay : combs[(size_t) side])
            limit = juce::jmin (limit, delay.length - delay.index);
    return limit;
}

namespace
{
using CombMemory = std::array<std::array<float, 8>, 2>;
constexpr int maxPieceOfLanes = 256;

// The combs' recursion over the lanes of a piece, a vector of `width` lanes a step, in GCC's
// vector extension: each operation one instruction of the widest registers the caller is
// compiled for. Their feedback chains are what bounds the speed: the steps of the vectors
// overlap. Multiplies and adds stay apart, as in the framework's reverb, so every lane's result
// is the same whatever the width.
typedef float FourLanes __attribute__ ((vector_size (16), __may_alias__));
typedef float EightLanes __attribute__ ((vector_size (32), __may_alias__));

template <typename Vector>
inline __attribute__ ((always_inline)) void runCombLanesOf (float* lanes, CombMemory& memory, const float* input,
                                                             const float* damp, const float* feedbackLevel, int count)
{
    constexpr int width = (int) (sizeof (Vector) / sizeof (float));
    constexpr int vectors = 16 / width;
    // Where a vector's lanes lie: a side's eight combs for every sample, [side][sample][comb].
    const auto laneOf = [] (int v) { return 8 * ((v * width) / 8) * maxPieceOfLanes + (v * width) % 8; };
    const auto memoryOf = [&memory] (int v) { return memory[(size_t) ((v * width) / 8)].data() + (v * width) % 8; };

    Vector last[vectors];
    for (int v = 0; v < vectors; ++v)
        std::memcpy (&last[v], memoryOf (v), sizeof (Vector));

    // x - 0 is x in every lane, the sign of a zero included.
    const Vector tenth = 0.1f - Vector {};

    for (int i = 0; i < count; ++i)
    {
        const Vector keep = damp[i] - Vector {};
        const Vector pass = (1.0f - damp[i]) - Vector {};
        const Vector in = input[i] - Vector {};
        const Vector fed = feedbackLevel[i] - Vector {};

        for (int v = 0; v < vectors; ++v)
        {
            auto* samples = reinterpret_cast<Vector*> (lanes + laneOf (v) + 8 * i);
            const Vector delayed = *samples;
            Vector filtered = delayed * pass + last[v] * keep;
            filtered = (filtered + tenth) - tenth;
            last[v] = filtered;

            Vector written = in + filtered * fed;
            written = (written + tenth) - tenth;
            *samples = written;
        }
    }

    for (int v = 0; v < vectors; ++v)
        std::memcpy (memoryOf (v), &last[v], sizeof (Vector));
}

void runCombLanesSse (float* lanes, CombMemory& memory, const float* input, const float* damp, const float* feedbackLevel,
                      int count)
{
    runCombLanesOf<FourLanes> (lanes, memory, input, damp, feedbackLevel, count);
}

 #if DRISSEL_HAS_AVX2_PATH
// One side's eight combs a step: half the instructions.
__attribute__ ((target ("avx2"))) void runCombLanesAvx2 (float* lanes, CombMemory& memory, const float* input,
                                                        const float* damp, const float* feedbackLevel, int count)
{
    runCombLanesOf<EightLanes> (lanes, memory, input, damp, feedbackLevel, count);
}
 #endif

using CombLanesFunction = void (*) (float*, CombMemory&, const float*, const float*, const float*, int);

// A side's eight comb rows and its lanes, [sample][comb], eight samples a step where the
// processor has AVX2: each step transposes eight samples of eight rows in registers. Both return
// how many samples they did; the four-at-a-time code below does the rest.
using LaneLayingFunction = int (*) (float* const* rows, float* sum, float* lanes, int count);
using LaneTakingFunction = int (*) (const float* lanes, float* const* rows, int count);

int layNone (float* const*, float*, float*, int)
{
    return 0;
}
int takeNone (const float*, float* const*, int)
{
    return 0;
}

# if DRISSEL_HAS_AVX2_PATH
__attribute__ ((target ("avx2"))) inline void transposeEight (__m256 (&v)[8])
{
    __m256 t[8];
    for (int k = 0; k < 4; ++k)
    {
        t[2 * k] = _mm256_unpacklo_ps (v[2 * k], v[2 * k + 1]);
        t[2 * k + 1] = _mm256_unpackhi_ps (v[2 * k], v[2 * k + 1]);
    }
    __m256 u[8];
    for (int k = 0; k < 2; ++k)
    {
        u[4 * k] = _mm256_shuffle_ps (t[4 * k], t[4 * k + 2], _MM_SHUFFLE (1, 0, 1, 0));
        u[4 * k + 1] = _mm256_shuffle_ps (t[4 * k], t[4 * k + 2], _MM_SHUFFLE (3, 2, 3, 2));
        u[4 * k + 2] = _mm256_shuffle_ps (t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE (1, 0, 1, 0));
        u[4 * k + 3] = _mm256_shuffle_ps (t[4 * k + 1], t[4 * k + 3], _MM_SHUFFLE (3, 2, 3, 2));
    }
    for (int k = 0; k < 4; ++k)
    {
        v[k] = _mm256_permute2f128_ps (u[k], u[k + 4], 0x20);
        v[k + 4] = _mm256_permute2f128_ps (u[k], u[k + 4], 0x31);
    }
}

__attribute__ ((target ("avx2"))) int layIntoLanesAvx2 (float* const* rows, float* sum, float* lanes, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256 v[8];
        __m256 total = _mm256_setzero_ps();
        for (int j = 0; j < 8; ++j)
        {
            v[j] = _mm256_loadu_ps (rows[j] + i);
            total = _mm256_add_ps (total, v[j]);
        }
        _mm256_storeu_ps (sum + i, total);

        transposeEight (v);
        for (int k = 0; k < 8; ++k)
            _mm256_store_ps (lanes + 8 * (i + k), v[k]);
    }
    return i;
}

__attribute__ ((target ("avx2"))) int takeFromLanesAvx2 (const float* lanes, float* const* rows, int count)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
    {
        __m256 v[8];
        for (int k = 0; k < 8; ++k)
            v[k] = _mm256_load_ps (lanes + 8 * (i + k));

        transposeEight (v);
        for (int j = 0; j < 8; ++j)
            _mm256_storeu_ps (rows[j] + i, v[j]);
    }
    return i;
}
# endif

} // namespace

namespace
{
// One all-pass over a stretch that does not reach its delay's end, each sample read before it is
// written over: a loop the compiler vectorises, at the widest registers the caller is compiled for.
inline __attribute__ ((always_inline)) void allPassStretchOf (float* __restrict samples, float* __restrict part,
                                                              int stretch)
{
    for (int i = 0; i < stretch; ++i)
    {
        const float delayed = samples[i];
        float written = part[i] + (delayed * 0.5f);
        JUCE_UNDENORMALISE (written);
        samples[i] = written;
        part[i] = delayed - part[i];
    }
}

void allPassStretchBaseline (float* samples, float* part, int stretch)
{
    allPassStretchOf (samples, part, stretch);
}

#if DRISSEL_HAS_AVX2_PATH
// Eight samples a step; no fused multiply-adds, so the samples stay the framework's.
__attribute__ ((target ("avx2"))) void allPassStretchAvx2 (float* samples, float* part, int stretch)
{
    allPassStretchOf (samples, part, stretch);
}
#endif

#if DRISSEL_HAS_AVX2_PATH
// Sixteen samples a step, where the processor prefers AVX-512.
DRISSEL_AVX512_LOOPS void allPassStretchAvx512 (float* samples, float* part, int stretch)
{
    allPassStretchOf (samples, part, stretch);
}
#endif

using AllPassStretchFunction = void (*) (float*, float*, int);
} // namespace

// The copies of the loops for one instruction set. The combs have none in AVX-512 registers:
// their recursions bound them, not their width.
struct DRReverb::Loops
{
    CombLanesFunction runCombLanes;
    LaneLayingFunction layIntoLanes;
    LaneTakingFunction takeFromLanes;
    AllPassStretchFunction allPassStretch;
};

namespace
{
const DRReverb::Loops portableLoops { runCombLanesSse, layNone, takeNone, allPassStretchBaseline };
#if DRISSEL_HAS_AVX2_PATH
const DRReverb::Loops avx2Loops { runCombLanesAvx2, layIntoLanesAvx2, takeFromLanesAvx2, allPassStretchAvx2 };
const DRReverb::Loops avx512Loops { runCombLanesAvx2, layIntoLanesAvx2, takeFromLanesAvx2, allPassStretchAvx512 };
#endif

const DRReverb::Loops& loopsFor (DRInstructionSet set)
{
#if DRISSEL_HAS_AVX2_PATH
    if (set == DRInstructionSet::avx512)
        return avx512Loops;
    if (set == DRInstructionSet::avx2)
        return avx2Loops;
#endif
    juce::ignoreUnused (set);
    return portableLoops;
}
} // namespace

void DRReverb::useInstructionSet (DRInstructionSet set)
{
    loops = &loopsFor (runnableInstructionSet (set));
}

// The sixteen combs of both sides side by side, four or eight to a register (runCombLanes):
// each lane computes exactly what the framework's comb computes, so the output is the same to
// the bit, but the registers' feedback chains overlap instead of sixteen scalar ones taking
// turns. A piece of every comb's delay is transposed into the lanes first and back afterwards.
void DRReverb::runCombsOfBothSides (const float* input, const float* damp, const float* feedbackLevel, float* sumLeft,
                                    float* sumRight, int count)
{
    constexpr int groupsPerSide = numCombs / 4;
    constexpr int numGroups = 2 * groupsPerSide;
    float* rows[2][numCombs];

    for (size_t side = 0; side < 2; ++side)
        for (size_t j = 0; j < (size_t) numCombs; ++j)
            rows[side][j] = combs[side][j].samples + combs[side][j].index;

    // A side's two groups lie side by side for each sample, so that eight lanes can take them
    // at once: [side][sample][group of the side][comb of the group].
    const auto lane = [this] (int group, int i)
    {
        return combLanes.data() + 8 * ((group / groupsPerSide) * maxPiece + i) + 4 * (group % groupsPerSide);
    };

    const auto forEachGroup = [&] (auto&& body)
    {
        for (int group = 0; group < numGroups; ++group)
        {
            float** four = rows[group / groupsPerSide] + 4 * (group % groupsPerSide);
            body (group, four);
        }
    };

    // Each side's eight rows are read once: what the combs put out (the delayed samples, added
    // in the combs' order, from zero), and the same samples laid into the lanes.
    static_assert (groupsPerSide == 2);
    for (int side = 0; side < 2; ++side)
    {
        float** eight = rows[side];
        float* sum = side == 0 ? sumLeft : sumRight;
        int i = loops->layIntoLanes (eight, sum, lane (side * groupsPerSide, 0), count);

        for (; i + 4 <= count; i += 4)
        {
            __m128 in[numCombs];
            __m128 total = _mm_setzero_ps();

            for (int j = 0; j < numCombs; ++j)
            {
                in[j] = _mm_loadu_ps (eight[j] + i);
                total = _mm_add_ps (total, in[j]);
            }

            _mm_storeu_ps (sum + i, total);

            for (int half = 0; half < groupsPerSide; ++half)
            {
                __m128 a = in[4 * half], b = in[4 * half + 1], c = in[4 * half + 2], d = in[4 * half + 3];
                _MM_TRANSPOSE4_PS (a, b, c, d);
                const int group = side * groupsPerSide + half;
                _mm_store_ps (lane (group, i), a);
                _mm_store_ps (lane (group, i + 1), b);
                _mm_store_ps (lane (group, i + 2), c);
                _mm_store_ps (lane (group, i + 3), d);
            }
        }

        for (; i < count; ++i)
        {
            float total = 0.0f;
            for (int j = 0; j < numCombs; ++j)
                total += eight[j][i];
            sum[i] = total;

            for (int half = 0; half < groupsPerSide; ++half)
                _mm_store_ps (lane (side * groupsPerSide + half, i),
                              _mm_setr_ps (eight[4 * half][i], eight[4 * half + 1][i], eight[4 * half + 2][i],
                                           eight[4 * half + 3][i]));
        }
    }

    static_assert (maxPiece == maxPieceOfLanes && numCombs == 8);
    loops->runCombLanes (combLanes.data(), combMemory, input, damp, feedbackLevel, count);

    // Back from the lanes, a side's eight rows at once where that is quicker.
    int takenWide[2] = { 0, 0 };
    for (int side = 0; side < 2; ++side)
        takenWide[side] = loops->takeFromLanes (lane (side * groupsPerSide, 0), rows[side], count);

    forEachGroup (
        [&] (int group, float** four)
        {
            int i = takenWide[group / groupsPerSide];
            for (; i + 4 <= count; i += 4)
            {
                __m128 a = _mm_load_ps (lane (group, i)), b = _mm_load_ps (lane (group, i + 1));
                __m128 c = _mm_load_ps (lane (group, i + 2)), d = _mm_load_ps (lane (group, i + 3));
                _MM_TRANSPOSE4_PS (a, b, c, d);
                _mm_storeu_ps (four[0] + i, a);
                _mm_storeu_ps (four[1] + i, b);
                _mm_storeu_ps (four[2] + i, c);
                _mm_storeu_ps (four[3] + i, d);
            }
            for (; i < count; ++i)
                for (int k = 0; k < 4; ++k)
                    four[k][i] = lane (group, i)[k];
        });

    for (auto& side : combs)
        for (auto& delay : side)
        {
            delay.index += count;
            if (delay.index >= delay.length)
                delay.index -= delay.length;
        }
}

void DRReverb::runAllPasses (int channel, float* signal, int count)
{
    for (auto& delay : allPasses[(size_t) channel])
    {
        // In stretches up to the delay's end, each read before it is written over.
        for (int done = 0; done < count;)
        {
            const int stretch = juce::jmin (count - done, delay.length - delay.index);
            loops->allPassStretch (delay.samples + delay.index, signal + done, stretch);

            delay.index += stretch;
            if (delay.index >= delay.length)
                delay.index -= delay.length;
            done += stretch;
        }
    }
}

void DRReverb::processStereo (float* left, float* right, int numSamples)
{
    float input[maxPiece], damp[maxPiece], feedbackLevel[maxPiece];
    float outLeft[maxPiece], outRight[maxPiece];
    float dry[maxPiece], wet1[maxPiece], wet2[maxPiece];

    for (int done = 0; done < numSamples;)
    {
        const int count = samplesToNextWrap (juce::jmin (maxPiece, numSamples - done));
        float* l = left + done;
        float* r = right + done;

        for (int i = 0; i < count; ++i)
            input[i] = (l[i] + r[i]) * inputGain;

        damping.next (damp, count);
        feedback.next (feedbackLevel, count);

        runCombsOfBothSides (input, damp, feedbackLevel, outLeft, outRight, count);
        runAllPasses (0, outLeft, count);
        runAllPasses (1, outRight, count);

        dryGain.next (dry, count);
        wetGain1.next (wet1, count);
        wetGain2.next (wet2, count);

        for (int i = 0; i < count; ++i)
        {
            l[i] = outLeft[i] * wet1[i] + outRight[i] * wet2[i] + l[i] * dry[i];
            r[i] = outRight[i] * wet1[i] + outLeft[i] * wet2[i] + r[i] * dry[i];
        }

        done += count;
    }
}
