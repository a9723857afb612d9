#include "engine/DRResamplerKernels.h"
#include "engine/DRDownKernelPrototype.h"
#include "engine/DRKaiserSinc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int tapMultiple = 8; // one AVX register, two SSE ones

// The kernels pitching up: their -6 dB point and half-length in units of the output rate, and
// their Kaiser window. The kernel pitching down is a fixed equiripple design, see
// DRDownKernelPrototype.
constexpr double upCutoff = 0.925;
constexpr double upHalfSpanPerUnit = 2.0;
constexpr double upKaiserBeta = 8.0;
static_assert (DRDownKernelPrototype::numPhases == DRResamplerKernels::numPhases);
static_assert (DRDownKernelPrototype::numTaps % tapMultiple == 0);

int roundUpToMultiple (int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

double stretchOfStep (int step)
{
    return std::pow (2.0, (double) step / DRResamplerKernels::stepsPerOctave);
}

// How a kernel's phases are brought to unity gain at DC.
enum class DcGain
{
    // Each phase on its own, so a constant stays exactly constant: for kernels whose curve is
    // (all but) zero at every whole multiple of the input's rate.
    ofEachPhase,
    // One factor for all: a kernel still passing part of the input's rate would otherwise have
    // its output scaled by a different factor at every fraction, which modulates the sound.
    onAverage
};

// Fills the rows of a kernel from its curve (a function of the distance in input samples from
// its centre): for each phase its taps, then how far each tap moves to the next phase's.
template <typename Curve>
void fillPhases (float* rows, const DRResamplerKernel& kernel, int numPhases, DcGain dcGain, Curve&& curve)
{
    const int numTaps = kernel.numTaps;
    const int halfSpan = numTaps / 2;
    std::vector<double> taps ((size_t) (numPhases + 1) * (size_t) numTaps);
    std::vector<double> sums ((size_t) (numPhases + 1));

    for (int p = 0; p <= numPhases; ++p)
    {
        double* row = taps.data() + (size_t) p * (size_t) numTaps;
        const double fraction = (double) p / (double) numPhases;

        for (int j = 0; j < numTaps; ++j)
        {
            row[j] = curve ((double) (j - (halfSpan - 1)) - fraction);
            sums[(size_t) p] += row[j];
        }
    }

    double average = 0.0;
    for (int p = 0; p < numPhases; ++p)
        average += sums[(size_t) p] / numPhases;

    for (int p = 0; p <= numPhases; ++p)
    {
        const double divisor = dcGain == DcGain::ofEachPhase ? sums[(size_t) p] : average;
        for (int j = 0; j < numTaps; ++j)
            taps[(size_t) p * (size_t) numTaps + (size_t) j] /= divisor;
    }

    for (int p = 0; p < numPhases; ++p)
    {
        const double* row = taps.data() + (size_t) p * (size_t) numTaps;
        float* out = rows + (size_t) p * (size_t) kernel.rowLength;

        for (int j = 0; j < numTaps; ++j)
        {
            out[j] = (float) row[j];
            out[kernel.stepsOffset + j] = (float) (row[numTaps + j] - row[j]);
        }
    }
}
} // namespace

DRResamplerKernels::DRResamplerKernels()
{
    const int numSteps = stepsPerOctave * octavesUp + 1;
    std::vector<size_t> offsets;
    size_t total = 0;
    kernels.resize ((size_t) numSteps);

    for (int step = 0; step < numSteps; ++step)
    {
        auto& kernel = kernels[(size_t) step];
        kernel.stretch = stretchOfStep (step);
        kernel.oversampling = step == 0 ? 1 : 2;
        kernel.halfSpan = step == 0
            ? DRDownKernelPrototype::numTaps / 2
            : roundUpToMultiple ((int) std::ceil (upHalfSpanPerUnit * kernel.stretch), tapMultiple / 2);
        kernel.numTaps = 2 * kernel.halfSpan;
        kernel.stepsOffset = stepsOffsetFor (kernel.numTaps);
        kernel.rowLength = 2 * kernel.stepsOffset;
        offsets.push_back (total);
        total += (size_t) kernel.rowLength * (size_t) numPhases;
    }

    // Every row length is a multiple of 16 floats, so once the first row starts on a 64-byte
    // line, every row does.
    constexpr size_t floatsPerLine = 16;
    storage.assign (total + floatsPerLine - 1, 0.0f);
    const auto misalignment = (reinterpret_cast<std::uintptr_t> (storage.data()) / sizeof (float)) % floatsPerLine;
    float* const firstRow = storage.data() + (misalignment == 0 ? 0 : floatsPerLine - misalignment);

    for (int step = 0; step < numSteps; ++step)
    {
        auto& kernel = kernels[(size_t) step];
        float* const rows = firstRow + offsets[(size_t) step];
        kernel.phases = rows;

        if (step == 0)
        {
            fillPhases (rows, kernel, numPhases, DcGain::ofEachPhase, DRDownKernelPrototype::at);
            continue;
        }

        // In input samples the cut-off falls with the stretch, while the span grows with it.
        const double cutoff = upCutoff / kernel.stretch;
        const double halfSpan = kernel.halfSpan;
        const double beta = upKaiserBeta;
        fillPhases (rows, kernel, numPhases, DcGain::onAverage,
                    [=] (double x) {
                        return 2.0 * cutoff * DRKaiserSinc::sinc (2.0 * cutoff * x) *
                            DRKaiserSinc::window (x / halfSpan, beta);
                    });
    }
}

const DRResamplerKernels& DRResamplerKernels::get()
{
    static const DRResamplerKernels kernels;
    return kernels;
}

const DRResamplerKernel& DRResamplerKernels::forRatio (double ratio) const
{
    if (! (ratio > 1.0))
        return kernels.front();

    // The step at or above the ratio; float ratios of the pitch tables land on their own.
    const double steps = std::ceil (stepsPerOctave * std::log2 (ratio) - 1.0e-4);
    const int step = (int) std::clamp (steps, 1.0, (double) (kernels.size() - 1));
    return kernels[(size_t) step];
}

int DRResamplerKernels::getMaxNumTaps() const
{
    int most = 0;
    for (const auto& kernel : kernels)
        most = std::max (most, kernel.numTaps);
    return most;
}

int DRResamplerKernels::getMaxDrainLength (double lowestRatio) const
{
    // A kernel's span of input, walked at the fewest input samples per output sample.
    double most = (double) kernels.front().numTaps / lowestRatio;
    for (size_t step = 1; step < kernels.size(); ++step)
        most = std::max (most, (double) kernels[step].numTaps * kernels[step].oversampling / kernels[step].stretch);
    return (int) std::ceil (most) + 2;
}
