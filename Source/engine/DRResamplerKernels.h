#pragma once

#include <cstddef>
#include <vector>

// Polyphase Kaiser-windowed sinc kernels for the resampling groups.
//
// A group that reads r input samples per output sample needs a low-pass at the lower of the two
// rates: the input's for r <= 1 (to remove the images of pitching down), the output's for r > 1
// (to remove what would alias when pitching up). One kernel serves every ratio up to 1; above 1
// the kernel is stretched by the ratio, so there is one per quarter tone up to two octaves (the
// semitones of the pitch tables fall on their own), and a ratio in between takes the next one up:
// a cut-off at most 3 % lower, never aliasing.
// All kernels are built up front, so setting a group's ratio on the audio thread only picks one.
struct DRResamplerKernel
{
    // The taps for an output at input time t start at floor(t) - (halfSpan - 1).
    int halfSpan = 0;
    int numTaps = 0; // 2 * halfSpan, a multiple of 8
    // numPhases + 1 rows of numTaps taps: row p is the kernel for the fraction p / numPhases.
    const float* phases = nullptr;
    double stretch = 1.0; // max (1, ratio) it was designed for
};

class DRResamplerKernels
{
public:
    // The filter's shape, in units of the lower of the input and output rates.
    struct Design
    {
        double cutoff = 0.467;       // -6 dB point, cycles per sample
        double halfSpanPerUnit = 16; // kernel half-length in samples, before rounding up
        double kaiserBeta = 8.1;
        int numPhases = 32;
    };

    explicit DRResamplerKernels (Design design);

    // The kernels of the groups; built on first use, read-only afterwards.
    static const DRResamplerKernels& get();

    const DRResamplerKernel& forRatio (double ratio) const;
    int getNumPhases() const { return design.numPhases; }
    int getMaxNumTaps() const;
    size_t getSizeInBytes() const { return storage.size() * sizeof (float); }
    const Design& getDesign() const { return design; }

    static constexpr int stepsPerOctave = 24;
    static constexpr int octavesUp = 2;

private:
    Design design;
    std::vector<float> storage;
    std::vector<DRResamplerKernel> kernels; // [0] for ratios up to 1, [k] for 2^(k/12)
};
