#include "engine/DRResamplerKernels.h"
#include "engine/DRKaiserSinc.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int tapMultiple = 8; // one AVX register, two SSE ones

int roundUpToMultiple (int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

double stretchOfStep (int step)
{
    return std::pow (2.0, (double) step / DRResamplerKernels::stepsPerOctave);
}
} // namespace

DRResamplerKernels::DRResamplerKernels (Design d) : design (d)
{
    const int numSteps = stepsPerOctave * octavesUp + 1;
    std::vector<int> halfSpans, offsets;
    size_t total = 0;

    for (int step = 0; step < numSteps; ++step)
    {
        const double stretch = stretchOfStep (step);
        const int halfSpan = roundUpToMultiple ((int) std::ceil (design.halfSpanPerUnit * stretch), tapMultiple / 2);
        halfSpans.push_back (halfSpan);
        offsets.push_back ((int) total);
        total += (size_t) (2 * halfSpan) * (size_t) (design.numPhases + 1);
    }

    storage.assign (total, 0.0f);
    kernels.resize ((size_t) numSteps);

    for (int step = 0; step < numSteps; ++step)
    {
        auto& kernel = kernels[(size_t) step];
        kernel.stretch = stretchOfStep (step);
        kernel.halfSpan = halfSpans[(size_t) step];
        kernel.numTaps = 2 * kernel.halfSpan;
        kernel.phases = storage.data() + offsets[(size_t) step];

        // In input samples: the cut-off falls with the stretch, the window widens to the span.
        const double cutoff = design.cutoff / kernel.stretch;
        const double span = (double) kernel.halfSpan;

        std::vector<double> taps ((size_t) kernel.numTaps);

        for (int p = 0; p <= design.numPhases; ++p)
        {
            float* row = storage.data() + offsets[(size_t) step] + (size_t) p * (size_t) kernel.numTaps;
            const double fraction = (double) p / (double) design.numPhases;
            double sum = 0.0;

            for (int j = 0; j < kernel.numTaps; ++j)
            {
                const double x = (double) (j - (kernel.halfSpan - 1)) - fraction;
                const double window = DRKaiserSinc::window (x / span, design.kaiserBeta);
                taps[(size_t) j] = 2.0 * cutoff * DRKaiserSinc::sinc (2.0 * cutoff * x) * window;
                sum += taps[(size_t) j];
            }

            // Every phase passes DC at exactly unity, so a constant stays constant.
            for (int j = 0; j < kernel.numTaps; ++j)
                row[j] = (float) (taps[(size_t) j] / sum);
        }
    }
}

const DRResamplerKernels& DRResamplerKernels::get()
{
    static const DRResamplerKernels kernels { Design{} };
    return kernels;
}

const DRResamplerKernel& DRResamplerKernels::forRatio (double ratio) const
{
    if (! (ratio > 1.0))
        return kernels.front();

    // The step at or above the ratio; float ratios of the pitch tables land on their own.
    const double steps = std::ceil (stepsPerOctave * std::log2 (ratio) - 1.0e-4);
    const int step = (int) std::clamp (steps, 0.0, (double) (kernels.size() - 1));
    return kernels[(size_t) step];
}

int DRResamplerKernels::getMaxNumTaps() const
{
    return kernels.back().numTaps;
}
