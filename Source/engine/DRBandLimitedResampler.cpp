#include "engine/DRBandLimitedResampler.h"
#include "engine/DRMulAdd.h"
#include "engine/DRSimdDispatch.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
// The smallest block the history is sized for, so that a drain always fits.
constexpr int minimumPreparedBlock = 256;
constexpr double lowestTableRatio = 0.25;
constexpr int lanes = 8;
constexpr double fractionUnit = 4294967296.0; // 2^32: the walk counts input samples in 32.32 fixed point

// Where the next output falls: the first input sample under its kernel, and how far past it
// (in 2^-32 samples). In fixed point the walk is exact, without branches, and the same however
// the outputs are cut into blocks.
struct Walk
{
    int firstTap;
    uint32_t fraction;
    int whole;
    uint32_t step;

    void advance()
    {
        const uint64_t sum = (uint64_t) fraction + step;
        firstTap += whole + (int) (sum >> 32);
        fraction = (uint32_t) sum;
    }

    // The walk n steps further on.
    Walk after (int n) const
    {
        const uint64_t travelled = (uint64_t) fraction + (uint64_t) n * step;
        return { firstTap + n * whole + (int) (travelled >> 32), (uint32_t) travelled, whole, step };
    }
};

// Which two neighbouring phases the fraction falls between, and the weight of the second.
struct PhasePick
{
    int shift; // 32 - log2 (number of phases)
    float scale;

    int phase (uint32_t fraction) const { return (int) (fraction >> shift); }
    float weight (uint32_t fraction) const { return (float) (fraction & ((1u << shift) - 1u)) * scale; }
};

using Vector = juce::dsp::SIMDRegister<float>;

inline Vector loadUnaligned (const float* source)
{
    Vector v;
    std::memcpy (&v.value, source, sizeof (v.value));
    return v;
}

// One output sample of each channel: the taps interpolated between two neighbouring phases,
// applied to the input, a vector register's width of taps a step, both channels sharing each
// interpolated tap.
void renderPortable (const DRResamplerKernel& kernel, PhasePick pick, const float* inLeft, const float* inRight,
                     float* left, float* right, int numOutputs, Walk& walk, bool adding)
{
    const int numTaps = kernel.numTaps;

    for (int k = 0; k < numOutputs; ++k)
    {
        const float* phase0 = kernel.phases + (size_t) pick.phase (walk.fraction) * (size_t) kernel.rowLength;
        const float* steps = phase0 + kernel.stepsOffset;
        const float* x0 = inLeft + walk.firstTap;
        const float* x1 = inRight + walk.firstTap;
        const auto w = Vector::expand (pick.weight (walk.fraction));
        auto sumLeft = Vector::expand (0.0f), sumRight = Vector::expand (0.0f);

        for (int j = 0; j < numTaps; j += (int) Vector::size())
        {
            const auto a = loadUnaligned (phase0 + j);
            const auto tap = a + loadUnaligned (steps + j) * w;
            sumLeft += tap * loadUnaligned (x0 + j);
            sumRight += tap * loadUnaligned (x1 + j);
        }

        left[k] = adding ? left[k] + sumLeft.sum() : sumLeft.sum();
        right[k] = adding ? right[k] + sumRight.sum() : sumRight.sum();
        walk.advance();
    }
}

// Writes its outputs, or adds them onto what the output holds.
using RenderFunction = void (*) (const DRResamplerKernel&, PhasePick, const float*, const float*, float*, float*, int, Walk&, bool);

#if DRISSEL_HAS_AVX2_PATH

// The walk in one 64-bit number, whole samples above the fraction: an output's first tap and
// phase row come from it with a shift or two in the integer units, where they cost nothing the
// vector units need. (Worked out in vectors and stored for the loop to read, they had each
// load wait for a store it could not be forwarded from.)
struct PackedWalk
{
    uint64_t at;
    uint64_t step;

    explicit PackedWalk (const Walk& walk)
        : at ((uint64_t) (uint32_t) walk.firstTap << 32 | walk.fraction),
          step ((uint64_t) (uint32_t) walk.whole << 32 | walk.step)
    {}

    int firstTap() const { return (int) (at >> 32); }
    uint32_t fraction() const { return (uint32_t) at; }
};

// The weights of eight outputs at once, in vectors, with the same roundings as PhasePick's.
class EightWeights
{
public:
    DRISSEL_AVX2_FMA EightWeights (const PackedWalk& walk, PhasePick pick)
        : fractionMask (_mm256_set1_epi32 ((int) ((1u << pick.shift) - 1u))),
          weightScale (_mm256_set1_ps (pick.scale))
    {
        const auto step = (int64_t) walk.step;
        firstFour =
            _mm256_add_epi64 (_mm256_set1_epi64x ((int64_t) walk.at), _mm256_set_epi64x (3 * step, 2 * step, step, 0));
        lastFour = _mm256_add_epi64 (firstFour, _mm256_set1_epi64x (4 * step));
        eightSteps = _mm256_set1_epi64x (8 * step);
    }

    // Writes the next eight outputs' weights and moves on past them.
    DRISSEL_AVX2_FMA void next (float* weights)
    {
        // The low halves of the eight 64-bit positions, in order.
        const __m256i lowHalves = _mm256_setr_epi32 (0, 2, 4, 6, 1, 3, 5, 7);
        const __m256i fractions = _mm256_permute2x128_si256 (_mm256_permutevar8x32_epi32 (firstFour, lowHalves),
                                                             _mm256_permutevar8x32_epi32 (lastFour, lowHalves), 0x20);
        _mm256_storeu_ps (weights,
                          _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (fractions, fractionMask)), weightScale));

        firstFour = _mm256_add_epi64 (firstFour, eightSteps);
        lastFour = _mm256_add_epi64 (lastFour, eightSteps);
    }

private:
    __m256i fractionMask;
    __m256 weightScale;
    __m256i firstFour, lastFour, eightSteps;
};

// Where one output's taps start in the input and its phase's rows in the kernel, with its weight.
struct OutputPlace
{
    const float* row;
    int firstTap;
    const float* weight;
};

// The next output's place, and the walk moved on past it.
template <int rowLength>
inline OutputPlace takePlace (PackedWalk& walk, const float* phases, PhasePick pick, const float* weight)
{
    const OutputPlace place { phases + (size_t) pick.phase (walk.fraction()) * rowLength, walk.firstTap(), weight };
    walk.at += walk.step;
    return place;
}

template <int blocks>
DRISSEL_AVX2_FMA inline void sumsForOneOutput (OutputPlace place, const float* inLeft, const float* inRight,
                                               __m256& sumLeft, __m256& sumRight)
{
    constexpr int numTaps = 8 * blocks;
    constexpr int stepsOffset = DRResamplerKernels::stepsOffsetFor (numTaps);
    const float* phase0 = place.row;
    const float* x0 = inLeft + place.firstTap;
    const float* x1 = inRight + place.firstTap;
    // From memory: a load, where from a register it would take a shuffle the folds need.
    const __m256 weight = _mm256_broadcast_ss (place.weight);
    sumLeft = _mm256_setzero_ps();
    sumRight = _mm256_setzero_ps();

    for (int j = 0; j < numTaps; j += 8)
    {
        const __m256 a = _mm256_loadu_ps (phase0 + j);
        const __m256 tap = _mm256_fmadd_ps (weight, _mm256_loadu_ps (phase0 + stepsOffset + j), a);
        sumLeft = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x0 + j), sumLeft);
        sumRight = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x1 + j), sumRight);
    }
}

// What _mm256_hadd_ps gives, [a0+a1 a2+a3 b0+b1 b2+b3] in each half, as two shuffles and an
// addition: the same sums in fewer operations than the instruction takes on the processors
// measured (the worst case 1 % cheaper with the AVX2 loops).
DRISSEL_AVX2_FMA inline __m256 pairSums (__m256 a, __m256 b)
{
    return _mm256_add_ps (_mm256_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)),
                          _mm256_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
}

// [l r l' r'] from two outputs' eight partial sums per channel; an output alone is paired with
// itself, so its sums are added in the same order either way.
DRISSEL_AVX2_FMA inline __m128 foldPair (__m256 left0, __m256 right0, __m256 left1, __m256 right1)
{
    const __m256 quads = pairSums (pairSums (left0, right0), pairSums (left1, right1));
    return _mm_add_ps (_mm256_castps256_ps128 (quads), _mm256_extractf128_ps (quads, 1));
}

// The fold's last steps, from four vectors of pairSums of neighbouring outputs.
DRISSEL_AVX2_FMA inline __m256 foldEightPaired (const __m256* pairs)
{
    const __m256 quads0 = pairSums (pairs[0], pairs[1]), quads1 = pairSums (pairs[2], pairs[3]);
    return _mm256_add_ps (_mm256_permute2f128_ps (quads0, quads1, 0x20), _mm256_permute2f128_ps (quads0, quads1, 0x31));
}

// Eight outputs' partial sums folded into one vector of their totals, added in the same order
// as foldPair adds them.
DRISSEL_AVX2_FMA inline __m256 foldEight (const __m256* sums)
{
    const __m256 pairs[4] = { pairSums (sums[0], sums[1]), pairSums (sums[2], sums[3]), pairSums (sums[4], sums[5]),
                              pairSums (sums[6], sums[7]) };
    return foldEightPaired (pairs);
}

// Four outputs' sums folded together and stored as vectors.
template <int blocks, int rowLength>
DRISSEL_AVX2_FMA inline void renderFour (PackedWalk& walk, const float* phases, PhasePick pick, const float* weights,
                                         const float* inLeft, const float* inRight, float* left, float* right,
                                         bool adding)
{
    __m256 l[4], r[4];

    for (int o = 0; o < 4; ++o)
        sumsForOneOutput<blocks> (takePlace<rowLength> (walk, phases, pick, weights + o), inLeft, inRight, l[o], r[o]);

    // Both channels' four totals in one fold, lefts in the low half: the same additions as
    // foldPair's, in fewer shuffles.
    const __m256 sums[8] = { l[0], l[1], l[2], l[3], r[0], r[1], r[2], r[3] };
    __m256 both = foldEight (sums);
    if (adding)
        both = _mm256_add_ps (both, _mm256_loadu2_m128 (right, left));
    _mm256_storeu2_m128 (right, left, both);
}

// Eight outputs of the shortest kernel folded and stored together: with one step of taps each,
// the folds are most of their work. Longer kernels need their registers for the sums.
template <int rowLength>
DRISSEL_AVX2_FMA inline void renderEightOfOneStep (PackedWalk& walk, const float* phases, PhasePick pick,
                                                   const float* weights, const float* inLeft, const float* inRight,
                                                   float* left, float* right, bool adding)
{
    // Each two outputs' sums paired as soon as they are made, so that fewer registers hold them.
    __m256 leftPairs[4], rightPairs[4];

    for (int o = 0; o < 8; o += 2)
    {
        __m256 l0, r0, l1, r1;
        sumsForOneOutput<1> (takePlace<rowLength> (walk, phases, pick, weights + o), inLeft, inRight, l0, r0);
        sumsForOneOutput<1> (takePlace<rowLength> (walk, phases, pick, weights + o + 1), inLeft, inRight, l1, r1);
        leftPairs[o / 2] = pairSums (l0, l1);
        rightPairs[o / 2] = pairSums (r0, r1);
    }

    __m256 lefts = foldEightPaired (leftPairs), rights = foldEightPaired (rightPairs);
    if (adding)
    {
        lefts = _mm256_add_ps (lefts, _mm256_loadu_ps (left));
        rights = _mm256_add_ps (rights, _mm256_loadu_ps (right));
    }
    _mm256_storeu_ps (left, lefts);
    _mm256_storeu_ps (right, rights);
}

// What the walk over a kernel's outputs does for every instruction set: eight outputs at a
// time, their weights worked out together, then the rest one by one with the same arithmetic,
// so that an output does not depend on where a block ends. Loops renders them; the wrappers
// that call this are compiled for its instruction set and take everything inline (flatten).
template <typename Loops>
DRISSEL_ALWAYS_INLINE void renderWith (const DRResamplerKernel& kernel, PhasePick pick, const float* inLeft,
                                       const float* inRight, float* left, float* right, int numOutputs,
                                       Walk& walkToAdvance, bool adding)
{
    // Copies the compiler can keep in registers, where the stores to the output might alias them.
    const float* phases = kernel.phases;
    const Walk walk = walkToAdvance;
    PackedWalk packed (walk);
    int k = 0;

    if (numOutputs >= 8)
    {
        // The AVX2 loops take their weights worked out a step ahead, so that each output's load of
        // its weight finds their store done (measured: 2 % of the worst case there, and 4 % dearer
        // in the AVX-512 loops, which load the weights before the rows).
        typename Loops::Weights eight (packed, pick);
        float weights[2][8];
        int current = 0;
        if constexpr (Loops::weightsAhead)
            eight.next (weights[current]);

        for (; k + 8 <= numOutputs; k += 8)
        {
            if constexpr (Loops::weightsAhead)
            {
                eight.next (weights[current ^ 1]);
                Loops::renderEight (packed, phases, pick, weights[current], inLeft, inRight, left + k, right + k,
                                    adding);
                current ^= 1;
            }
            else
            {
                eight.next (weights[0]);
                Loops::renderEight (packed, phases, pick, weights[0], inLeft, inRight, left + k, right + k, adding);
            }
        }
    }

    for (; k < numOutputs; ++k)
        Loops::renderOne (packed, phases, pick, inLeft, inRight, left + k, right + k, adding);

    walkToAdvance = walk.after (numOutputs);
}

// An output's sums folded, written or added onto what the output holds.
DRISSEL_AVX2_FMA inline void storeOne (__m256 sumsLeft, __m256 sumsRight, float* left, float* right, bool adding)
{
    const __m128 sums = foldPair (sumsLeft, sumsRight, sumsLeft, sumsRight);
    const float sumLeft = _mm_cvtss_f32 (sums), sumRight = _mm_cvtss_f32 (_mm_shuffle_ps (sums, sums, 1));
    *left = adding ? *left + sumLeft : sumLeft;
    *right = adding ? *right + sumRight : sumRight;
}

// The sums with AVX2 and fused multiply-adds, taken when the processor has them: eight taps a
// step, the number of steps known at compile time so the loop unrolls, four or eight outputs at
// a time so their sums are folded together and stored as vectors.
template <int blocks>
struct Avx2Loops
{
    static constexpr int rowLength = 2 * DRResamplerKernels::stepsOffsetFor (8 * blocks);
    using Weights = EightWeights;
    static constexpr bool weightsAhead = true;

    static DRISSEL_AVX2_FMA void renderEight (PackedWalk& walk, const float* phases, PhasePick pick,
                                              const float* weights, const float* inLeft, const float* inRight,
                                              float* left, float* right, bool adding)
    {
        if constexpr (blocks == 1)
        {
            renderEightOfOneStep<rowLength> (walk, phases, pick, weights, inLeft, inRight, left, right, adding);
        }
        else
        {
            renderFour<blocks, rowLength> (walk, phases, pick, weights, inLeft, inRight, left, right, adding);
            renderFour<blocks, rowLength> (walk, phases, pick, weights + 4, inLeft, inRight, left + 4, right + 4,
                                           adding);
        }
    }

    static DRISSEL_AVX2_FMA void renderOne (PackedWalk& walk, const float* phases, PhasePick pick, const float* inLeft,
                                            const float* inRight, float* left, float* right, bool adding)
    {
        __m256 l, r;
        const float weight = pick.weight (walk.fraction());
        sumsForOneOutput<blocks> (takePlace<rowLength> (walk, phases, pick, &weight), inLeft, inRight, l, r);
        storeOne (l, r, left, right, adding);
    }
};

template <int blocks>
DRISSEL_AVX2_FMA __attribute__ ((flatten)) void renderAvx2 (const DRResamplerKernel& kernel, PhasePick pick,
                                                            const float* inLeft, const float* inRight, float* left,
                                                            float* right, int numOutputs, Walk& walk, bool adding)
{
    renderWith<Avx2Loops<blocks>> (kernel, pick, inLeft, inRight, left, right, numOutputs, walk, adding);
}

DRISSEL_AVX512_INTRINSICS_BEGIN

// The same sums with AVX-512 registers, where the processor has them. The kernels are bound by
// their loads: 16 taps in one register load in one go what took two, and the rows of the
// kernels start on cache lines, so their loads never straddle two. An output's taps are summed
// 16 at a time, the two halves of the register added, and a last 8 (for 24 taps) added on:
// another order of additions than the AVX2 sums, so the outputs differ from theirs by rounding.
template <int blocks>
DRISSEL_AVX512 inline void sumsAvx512 (const float* row, float weightOfNext, const float* x0, const float* x1,
                                       __m256& sumLeft, __m256& sumRight)
{
    constexpr int wideSteps = blocks / 2; // of 16 taps
    constexpr bool lastEight = blocks % 2 == 1;
    constexpr int stepsOffset = DRResamplerKernels::stepsOffsetFor (8 * blocks);
    // One broadcast serves the 16-tap steps and the last 8: each takes a shuffle, which the folds
    // need as well.
    const __m512 wideWeight = _mm512_set1_ps (weightOfNext);

    if constexpr (wideSteps > 0)
    {
        __m512 left = _mm512_setzero_ps(), right = _mm512_setzero_ps();

        for (int i = 0; i < wideSteps; ++i)
        {
            const __m512 tap = _mm512_fmadd_ps (wideWeight, _mm512_load_ps (row + stepsOffset + 16 * i),
                                                _mm512_load_ps (row + 16 * i));
            left = i == 0 ? _mm512_mul_ps (tap, _mm512_loadu_ps (x0 + 16 * i))
                          : _mm512_fmadd_ps (tap, _mm512_loadu_ps (x0 + 16 * i), left);
            right = i == 0 ? _mm512_mul_ps (tap, _mm512_loadu_ps (x1 + 16 * i))
                           : _mm512_fmadd_ps (tap, _mm512_loadu_ps (x1 + 16 * i), right);
        }

        sumLeft = _mm256_add_ps (_mm512_castps512_ps256 (left), _mm512_extractf32x8_ps (left, 1));
        sumRight = _mm256_add_ps (_mm512_castps512_ps256 (right), _mm512_extractf32x8_ps (right, 1));
    }

    if constexpr (lastEight)
    {
        constexpr int j = 16 * wideSteps;
        const __m256 weight = _mm512_castps512_ps256 (wideWeight);
        const __m256 tap = _mm256_fmadd_ps (weight, _mm256_load_ps (row + stepsOffset + j), _mm256_load_ps (row + j));

        if constexpr (wideSteps > 0)
        {
            sumLeft = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x0 + j), sumLeft);
            sumRight = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x1 + j), sumRight);
        }
        else
        {
            sumLeft = _mm256_mul_ps (tap, _mm256_loadu_ps (x0 + j));
            sumRight = _mm256_mul_ps (tap, _mm256_loadu_ps (x1 + j));
        }
    }
}

// EightWeights in one register of eight 64-bit positions: a third of the instructions.
class EightWeightsAvx512
{
public:
    DRISSEL_AVX512 EightWeightsAvx512 (const PackedWalk& walk, PhasePick pick)
        : fractionMask (_mm256_set1_epi32 ((int) ((1u << pick.shift) - 1u))),
          weightScale (_mm256_set1_ps (pick.scale)),
          eightSteps (_mm512_set1_epi64 ((long long) (8 * walk.step))),
          eightAt (_mm512_add_epi64 (_mm512_set1_epi64 ((long long) walk.at),
                                     _mm512_mullo_epi64 (_mm512_set1_epi64 ((long long) walk.step),
                                                         _mm512_setr_epi64 (0, 1, 2, 3, 4, 5, 6, 7))))
    {}

    DRISSEL_AVX512 void next (float* weights)
    {
        const __m256i fractions = _mm512_cvtepi64_epi32 (eightAt);
        _mm256_storeu_ps (weights,
                          _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_and_si256 (fractions, fractionMask)), weightScale));
        eightAt = _mm512_add_epi64 (eightAt, eightSteps);
    }

private:
    __m256i fractionMask;
    __m256 weightScale;
    __m512i eightSteps, eightAt;
};

// The AVX-512 loops: eight outputs' sums a step, folded together and stored as vectors.
template <int blocks>
struct Avx512Loops
{
    static constexpr int rowLength = 2 * DRResamplerKernels::stepsOffsetFor (8 * blocks);
    using Weights = EightWeightsAvx512;
    static constexpr bool weightsAhead = false;

    static DRISSEL_AVX512 const float* rowOf (const PackedWalk& walk, const float* phases, PhasePick pick)
    {
        return phases + (size_t) pick.phase (walk.fraction()) * rowLength;
    }

    static DRISSEL_AVX512 void renderEight (PackedWalk& walk, const float* phases, PhasePick pick, const float* weights,
                                            const float* inLeft, const float* inRight, float* left, float* right,
                                            bool adding)
    {
        __m256 lefts[8], rights[8];

        for (int o = 0; o < 8; ++o)
        {
            sumsAvx512<blocks> (rowOf (walk, phases, pick), weights[o], inLeft + walk.firstTap(),
                                inRight + walk.firstTap(), lefts[o], rights[o]);
            walk.at += walk.step;
        }

        __m256 leftSums = foldEight (lefts), rightSums = foldEight (rights);
        if (adding)
        {
            leftSums = _mm256_add_ps (leftSums, _mm256_loadu_ps (left));
            rightSums = _mm256_add_ps (rightSums, _mm256_loadu_ps (right));
        }
        _mm256_storeu_ps (left, leftSums);
        _mm256_storeu_ps (right, rightSums);
    }

    static DRISSEL_AVX512 void renderOne (PackedWalk& walk, const float* phases, PhasePick pick, const float* inLeft,
                                          const float* inRight, float* left, float* right, bool adding)
    {
        __m256 l, r;
        sumsAvx512<blocks> (rowOf (walk, phases, pick), pick.weight (walk.fraction()), inLeft + walk.firstTap(),
                            inRight + walk.firstTap(), l, r);
        walk.at += walk.step;
        storeOne (l, r, left, right, adding);
    }
};

template <int blocks>
DRISSEL_AVX512 __attribute__ ((flatten)) void renderAvx512 (const DRResamplerKernel& kernel, PhasePick pick,
                                                            const float* inLeft, const float* inRight, float* left,
                                                            float* right, int numOutputs, Walk& walk, bool adding)
{
    renderWith<Avx512Loops<blocks>> (kernel, pick, inLeft, inRight, left, right, numOutputs, walk, adding);
}

DRISSEL_AVX512_INTRINSICS_END
#endif

// The copy of the loops for the kernel's number of taps (8, 16 or 24), in the instruction set
// asked for; the portable loops for any other length.
RenderFunction renderFunctionFor (DRInstructionSet set, const DRResamplerKernel& kernel)
{
    constexpr int longestBlocks = 3;
    const int blocks = kernel.numTaps / 8;
    if (kernel.numTaps % 8 != 0 || blocks < 1 || blocks > longestBlocks)
        return renderPortable;

#if DRISSEL_HAS_AVX2_PATH
    static constexpr RenderFunction avx512[] = { renderAvx512<1>, renderAvx512<2>, renderAvx512<3> };
    static constexpr RenderFunction avx2[] = { renderAvx2<1>, renderAvx2<2>, renderAvx2<3> };
    static_assert (std::size (avx512) == longestBlocks && std::size (avx2) == longestBlocks);
    if (set == DRInstructionSet::avx512)
        return avx512[blocks - 1];
    if (set == DRInstructionSet::avx2)
        return avx2[blocks - 1];
#endif
    juce::ignoreUnused (set);
    return renderPortable;
}
} // namespace

void DRBandLimitedResampler::useInstructionSet (DRInstructionSet set)
{
    instructionSet = runnableInstructionSet (set);
}

DRBandLimitedResampler::DRBandLimitedResampler() : kernels (DRResamplerKernels::get())
{
    const int phaseBits = juce::roundToInt (std::log2 ((double) kernels.getNumPhases()));
    phaseShift = 32 - phaseBits;
    phaseWeightScale = (float) (1.0 / (double) (1u << phaseShift));
    setRatio (1.0);
}

namespace
{
int maxPullFor (int maxOutputBlock, double maxRatio)
{
    const int block = std::max (maxOutputBlock, minimumPreparedBlock);
    return (int) std::ceil ((double) block * std::max (1.0, maxRatio)) + 2;
}
} // namespace

int DRBandLimitedResampler::historySizeFor (int maxOutputBlock, double maxRatio)
{
    return maxPullFor (maxOutputBlock, maxRatio) + DRResamplerKernels::get().getMaxNumTaps() + lanes;
}

void DRBandLimitedResampler::prepare (int maxOutputBlock, double maxRatio)
{
    ownHistory.setSize (2, historySizeFor (maxOutputBlock, maxRatio), false, false, true);
    prepare (maxOutputBlock, maxRatio, ownHistory.getWritePointer (0), ownHistory.getWritePointer (1));
}

void DRBandLimitedResampler::prepare (int maxOutputBlock, double maxRatio, float* left, float* right)
{
    maxPull = maxPullFor (maxOutputBlock, maxRatio);
    float* channels[] = { left, right };
    history.setDataToReferTo (channels, 2, historySizeFor (maxOutputBlock, maxRatio));

    // The silence the kernel starts from is written when the group is first used, not here:
    // most of the pool's groups stay idle, and their memory then stays untouched.
    historyCleared = false;
    historyLength = std::min (kernel->numTaps - 1, history.getNumSamples());
    firstTap = 0;
    fraction = 0;
    realInputEnd = 0;
}

void DRBandLimitedResampler::setRatio (double newRatio)
{
    ratio = newRatio;
    kernel = &kernels.forRatio (newRatio);
    oversampling = kernel->oversampling;
    const double step = newRatio / (double) oversampling;
    ratioWhole = (int) std::floor (step);
    const double fractionSteps = std::round ((step - (double) ratioWhole) * fractionUnit);
    if (fractionSteps >= fractionUnit)
        ++ratioWhole;
    stepFraction = fractionSteps >= fractionUnit ? 0u : (uint32_t) fractionSteps;
    flush();
}

void DRBandLimitedResampler::flush()
{
    // A kernel's span of silence, less one: the first output needs one sample from the source.
    // Nothing past it is read before a pull has written it, so the rest is left untouched: a
    // group that never pitches far up never makes the pages of its longest pulls resident.
    historyLength = std::min (kernel->numTaps - 1, history.getNumSamples());

    for (int channel = 0; channel < history.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clear (history.getWritePointer (channel), historyLength);

    historyCleared = true;
    silentFrom = 0;
    firstTap = 0;
    fraction = 0;
    realInputEnd = 0;
}

int DRBandLimitedResampler::inputNeededFor (int numOutputs) const
{
    const Walk walk { firstTap, fraction, ratioWhole, stepFraction };
    return std::max (0, walk.after (numOutputs - 1).firstTap + kernel->numTaps - historyLength);
}

void DRBandLimitedResampler::pull (juce::AudioSource* source, int count)
{
    if (count <= 0)
        return;

    if (source != nullptr)
    {
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&history, historyLength, count));
        if (silenceOfSource == nullptr || ! *silenceOfSource)
            silentFrom = soundingEnd (historyLength, historyLength + count);
        historyLength += count;
        realInputEnd = historyLength;
        return;
    }

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::clear (history.getWritePointer (channel, historyLength), count);

    historyLength += count;
}

int DRBandLimitedResampler::soundingEnd (int from, int to) const
{
    // Looked for from the end: a block that sounds to its end (nearly all) costs one look. One
    // whose voices fell silent within it, waiting at a pass's end for their new ratio, leaves
    // its kernels that many fewer outputs to sum.
    const float* left = history.getReadPointer (0);
    const float* right = history.getReadPointer (1);

    for (int i = to; i > from; --i)
        if (left[i - 1] != 0.0f || right[i - 1] != 0.0f)
            return i;

    return silentFrom;
}

int DRBandLimitedResampler::soundingOutputsOf (int numOutputs) const
{
    // The outputs whose first tap lies before the silence: those after them read nothing else.
    // The first taps never go back, so they are the first ones, found by halving.
    const Walk walk { firstTap, fraction, ratioWhole, stepFraction };
    int sounding = 0, beyond = numOutputs;

    while (sounding < beyond)
    {
        const int middle = sounding + (beyond - sounding) / 2;
        if (walk.after (middle).firstTap < silentFrom)
            sounding = middle + 1;
        else
            beyond = middle;
    }

    return sounding;
}

void DRBandLimitedResampler::skipSilentOutputs (float* left, float* right, int numOutputs, bool adding)
{
    if (! adding)
    {
        juce::FloatVectorOperations::clear (left, numOutputs);
        juce::FloatVectorOperations::clear (right, numOutputs);
    }

    const Walk walk = Walk { firstTap, fraction, ratioWhole, stepFraction }.after (numOutputs);
    firstTap = walk.firstTap;
    fraction = walk.fraction;
}

void DRBandLimitedResampler::renderOutputs (float* left, float* right, int numOutputs, bool adding)
{
    Walk walk { firstTap, fraction, ratioWhole, stepFraction };
    const PhasePick pick { phaseShift, phaseWeightScale };
    renderFunctionFor (instructionSet, *kernel) (*kernel, pick, history.getReadPointer (0), history.getReadPointer (1),
                                                 left, right, numOutputs, walk, adding);
    firstTap = walk.firstTap;
    fraction = walk.fraction;
}

void DRBandLimitedResampler::discardConsumedInput()
{
    const int keep = historyLength - firstTap;

    if (firstTap <= 0 || keep < 0)
        return;

    for (int channel = 0; channel < 2; ++channel)
    {
        float* data = history.getWritePointer (channel);
        std::memmove (data, data + firstTap, sizeof (float) * (size_t) keep);
    }

    historyLength = keep;
    realInputEnd = std::max (0, realInputEnd - firstTap);
    silentFrom = std::max (0, silentFrom - firstTap);
    firstTap = 0;
}

void DRBandLimitedResampler::process (juce::AudioSource& source, juce::AudioBuffer<float>& out, int startSample,
                                      int numSamples, bool addOnto)
{
    if (passesThrough())
    {
        jassert (! addOnto); // the source writes its output
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, startSample, numSamples));
        return;
    }

    if (! historyCleared)
        flush();

    // However long the block, every pull fits the history and the source's prepared block.
    const double step = ratio / (double) oversampling;
    const int chunkLimit = std::max (1, (int) ((double) (maxPull - 2) / std::max (1.0, step)));
    const int numOutputs = numSamples * oversampling;
    float* left = out.getWritePointer (0, startSample);
    float* right = out.getWritePointer (1, startSample);

    for (int done = 0; done < numOutputs;)
    {
        const int chunk = std::min (chunkLimit, numOutputs - done);
        pull (&source, inputNeededFor (chunk));

        // A group whose voices wait silent, at the end of a pass for their new ratio or with
        // their gate closed, leaves its kernels nothing but zeros to sum from where their
        // silence reaches every tap of an output.
        const int sounding = soundingOutputsOf (chunk);
        if (sounding > 0)
            renderOutputs (left + done, right + done, sounding, addOnto);
        if (sounding < chunk)
            skipSilentOutputs (left + done + sounding, right + done + sounding, chunk - sounding, addOnto);

        discardConsumedInput();
        done += chunk;
    }
}

int DRBandLimitedResampler::drain (float* left, float* right, int maxSamples)
{
    int written = 0;

    if (! passesThrough())
    {
        // Each output touches the input from its first tap on; once that lies past the last
        // sample the source gave, the rest is silence.
        while (written < maxSamples && firstTap < realInputEnd)
        {
            pull (nullptr, inputNeededFor (1));
            renderOutputs (left + written, right + written, 1, false);
            discardConsumedInput();
            ++written;
        }
    }

    flush();
    return written;
}

int DRBandLimitedResampler::maxDrainLength()
{
    return DRResamplerKernels::get().getMaxDrainLength (lowestTableRatio);
}
