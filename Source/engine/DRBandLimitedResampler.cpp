#include "engine/DRBandLimitedResampler.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <cstring>

// Not on Windows, where GCC cannot keep the stack aligned for spilled 32-byte registers.
#if (defined (__x86_64__) || defined (__i386__)) && defined (__GNUC__) && ! defined (_WIN32)
#define DRISSEL_RESAMPLER_AVX2 1
#include <immintrin.h>
#else
#define DRISSEL_RESAMPLER_AVX2 0
#endif

namespace
{
// The smallest block the history is sized for, so that a drain always fits.
constexpr int minimumPreparedBlock = 256;
constexpr double lowestTableRatio = 0.25;
constexpr int lanes = 8;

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
inline void interpolatedDotProducts (const float* phase0, const float* phase1, float weight, const float* left,
                                     const float* right, int numTaps, float& outLeft, float& outRight)
{
    const auto w = Vector::expand (weight);
    auto sumLeft = Vector::expand (0.0f), sumRight = Vector::expand (0.0f);

    for (int j = 0; j < numTaps; j += (int) Vector::size())
    {
        const auto a = loadUnaligned (phase0 + j);
        const auto tap = a + (loadUnaligned (phase1 + j) - a) * w;
        sumLeft += tap * loadUnaligned (left + j);
        sumRight += tap * loadUnaligned (right + j);
    }

    outLeft = sumLeft.sum();
    outRight = sumRight.sum();
}

// Where the next output falls: the first input sample under its kernel, and how far past it.
struct Walk
{
    int firstTap;
    double fraction;
    int whole;
    double step;

    void advance()
    {
        fraction += step;
        firstTap += whole;
        if (fraction >= 1.0)
        {
            fraction -= 1.0;
            ++firstTap;
        }
    }
};

inline void renderWithKernel (const DRResamplerKernel& kernel, int numPhases, const float* inLeft, const float* inRight,
                              float* left, float* right, int numOutputs, Walk& walk)
{
    const int numTaps = kernel.numTaps;

    for (int k = 0; k < numOutputs; ++k)
    {
        const double position = walk.fraction * (double) numPhases;
        const int phase = (int) position;
        const float weight = (float) (position - (double) phase);
        const float* phase0 = kernel.phases + (size_t) phase * (size_t) numTaps;

        interpolatedDotProducts (phase0, phase0 + numTaps, weight, inLeft + walk.firstTap, inRight + walk.firstTap,
                                 numTaps, left[k], right[k]);
        walk.advance();
    }
}

using RenderFunction = void (*) (const DRResamplerKernel&, int, const float*, const float*, float*, float*, int, Walk&);

void renderPortable (const DRResamplerKernel& kernel, int numPhases, const float* inLeft, const float* inRight,
                     float* left, float* right, int numOutputs, Walk& walk)
{
    renderWithKernel (kernel, numPhases, inLeft, inRight, left, right, numOutputs, walk);
}

// The same sums with AVX2 and fused multiply-adds, taken when the processor has them: eight taps
// a step, both channels sharing each interpolated tap.
#if DRISSEL_RESAMPLER_AVX2
__attribute__ ((target ("avx2,fma"))) void renderAvx2 (const DRResamplerKernel& kernel, int numPhases, const float* inLeft,
                                                        const float* inRight, float* left, float* right, int numOutputs, Walk& walk)
{
    const int numTaps = kernel.numTaps;

    for (int k = 0; k < numOutputs; ++k)
    {
        const double position = walk.fraction * (double) numPhases;
        const int phase = (int) position;
        const __m256 weight = _mm256_set1_ps ((float) (position - (double) phase));
        const float* phase0 = kernel.phases + (size_t) phase * (size_t) numTaps;
        const float* phase1 = phase0 + numTaps;
        const float* x0 = inLeft + walk.firstTap;
        const float* x1 = inRight + walk.firstTap;
        __m256 sumLeft = _mm256_setzero_ps(), sumRight = _mm256_setzero_ps();

        for (int j = 0; j < numTaps; j += 8)
        {
            const __m256 a = _mm256_loadu_ps (phase0 + j);
            const __m256 tap = _mm256_fmadd_ps (weight, _mm256_sub_ps (_mm256_loadu_ps (phase1 + j), a), a);
            sumLeft = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x0 + j), sumLeft);
            sumRight = _mm256_fmadd_ps (tap, _mm256_loadu_ps (x1 + j), sumRight);
        }

        // Both channels' eight partial sums folded together: [l l r r | l l r r] -> [l r l r].
        const __m256 pairs = _mm256_hadd_ps (sumLeft, sumRight);
        const __m128 quads = _mm_add_ps (_mm256_castps256_ps128 (pairs), _mm256_extractf128_ps (pairs, 1));
        const __m128 sums = _mm_hadd_ps (quads, quads);
        left[k] = _mm_cvtss_f32 (sums);
        right[k] = _mm_cvtss_f32 (_mm_shuffle_ps (sums, sums, 1));
        walk.advance();
    }
}

RenderFunction chooseRenderFunction()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") ? renderAvx2 : renderPortable;
}
#else
RenderFunction chooseRenderFunction()
{
    return renderPortable;
}
#endif

const RenderFunction renderOutputsFast = chooseRenderFunction();
} // namespace

DRBandLimitedResampler::DRBandLimitedResampler() : kernels (DRResamplerKernels::get())
{
    setRatio (1.0);
}

void DRBandLimitedResampler::prepare (int maxOutputBlock, double maxRatio)
{
    const int block = std::max (maxOutputBlock, minimumPreparedBlock);
    maxPull = (int) std::ceil ((double) block * std::max (1.0, maxRatio)) + 2;
    history.setSize (2, maxPull + kernels.getMaxNumTaps() + lanes, false, false, true);
    flush();
}

void DRBandLimitedResampler::setRatio (double newRatio)
{
    ratio = newRatio;
    ratioWhole = (int) std::floor (newRatio);
    ratioFraction = newRatio - (double) ratioWhole;
    kernel = &kernels.forRatio (newRatio);
    flush();
}

void DRBandLimitedResampler::flush()
{
    for (int channel = 0; channel < history.getNumChannels(); ++channel)
        juce::FloatVectorOperations::clear (history.getWritePointer (channel), history.getNumSamples());

    // A kernel's span of silence, less one: the first output needs one sample from the source.
    historyLength = std::min (kernel->numTaps - 1, history.getNumSamples());
    firstTap = 0;
    fraction = 0.0;
    realInputEnd = 0;
}

int DRBandLimitedResampler::inputNeededFor (int numOutputs) const
{
    Walk walk { firstTap, fraction, ratioWhole, ratioFraction };

    for (int k = 1; k < numOutputs; ++k)
        walk.advance();

    return std::max (0, walk.firstTap + kernel->numTaps - historyLength);
}

void DRBandLimitedResampler::pull (juce::AudioSource* source, int count)
{
    if (count <= 0)
        return;

    if (source != nullptr)
    {
        source->getNextAudioBlock (juce::AudioSourceChannelInfo (&history, historyLength, count));
        historyLength += count;
        realInputEnd = historyLength;
        return;
    }

    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::clear (history.getWritePointer (channel, historyLength), count);

    historyLength += count;
}

void DRBandLimitedResampler::renderOutputs (float* left, float* right, int numOutputs)
{
    Walk walk { firstTap, fraction, ratioWhole, ratioFraction };
    renderOutputsFast (*kernel, kernels.getNumPhases(), history.getReadPointer (0), history.getReadPointer (1), left,
                       right, numOutputs, walk);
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
    firstTap = 0;
}

void DRBandLimitedResampler::process (juce::AudioSource& source, juce::AudioBuffer<float>& out, int startSample, int numSamples)
{
    if (passesThrough())
    {
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, startSample, numSamples));
        return;
    }

    // However long the block, every pull fits the history and the source's prepared block.
    const int chunkLimit = std::max (1, (int) ((double) (maxPull - 2) / std::max (1.0, ratio)));
    float* left = out.getWritePointer (0, startSample);
    float* right = out.getWritePointer (1, startSample);

    for (int done = 0; done < numSamples;)
    {
        const int chunk = std::min (chunkLimit, numSamples - done);
        pull (&source, inputNeededFor (chunk));
        renderOutputs (left + done, right + done, chunk);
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
            renderOutputs (left + written, right + written, 1);
            discardConsumedInput();
            ++written;
        }
    }

    flush();
    return written;
}

double DRBandLimitedResampler::getLatencyInOutputSamples() const
{
    return passesThrough() ? 0.0 : (double) kernel->halfSpan / ratio;
}

int DRBandLimitedResampler::maxDrainLength()
{
    const auto& kernels = DRResamplerKernels::get();
    return (int) std::ceil ((double) kernels.forRatio (1.0).numTaps / lowestTableRatio) + 2;
}
