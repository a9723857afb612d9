#pragma once

#include <cstddef>
#include <vector>

// Polyphase Kaiser-windowed sinc kernels for the resampling groups.
//
// Pitching down (ratio r <= 1), a group interpolates straight to the rate it renders at through
// one sharp kernel at the input's rate: flat to 0.4 of it and at least 70 dB down from 0.55, so
// that no image of the input is heard. Groups an octave or more down render at half the output
// rate (at twice the ratio) and are doubled together afterwards; see DRResamplerManager.
//
// Pitching up (r > 1), a group renders at twice the output rate, through a short kernel that
// only keeps what would fold into the output band away (flat to 0.4 of the output rate, down
// from 1.45 of it); the groups' sum then goes through one shared half-band decimator that does
// the sharp part once for all of them. A sharp kernel at the input's rate would need 32 r taps
// per output sample; the short one needs about 5 r per sample at twice the rate. Those kernels
// are stretched by the ratio, one per semitone up to two octaves, and a ratio in between takes
// the next one up (a cut-off at most 6 % lower, still far from the band).
// All kernels are built up front, so setting a group's ratio on the audio thread only picks one.
struct DRResamplerKernel
{
    // The taps for an output at input time t start at floor(t) - (halfSpan - 1).
    int halfSpan = 0;
    int numTaps = 0; // 2 * halfSpan, a multiple of 8
    // Two rows of numTaps per phase p: the kernel for the fraction p / numPhases, then the step
    // of each tap to the next phase's, so a fraction in between costs one multiply-add a tap.
    const float* phases = nullptr;
    double stretch = 1.0;  // max (1, ratio) it was designed for
    int oversampling = 1;  // output samples it renders per sample of the output rate
};

class DRResamplerKernels
{
public:
    // A kernel's shape: -6 dB point and half-length in units of the rate it is designed against
    // (the input's for ratios up to 1, the output's above), and its Kaiser window.
    struct Shape
    {
        double cutoff;
        double halfSpanPerUnit;
        double kaiserBeta;
    };

    struct Design
    {
        Shape down { 0.467, 16.0, 8.1 };
        Shape up { 0.925, 2.6, 8.0 };
        int numPhases = 64;
    };

    explicit DRResamplerKernels (Design design);

    // The kernels of the groups; built on first use, read-only afterwards.
    static const DRResamplerKernels& get();

    const DRResamplerKernel& forRatio (double ratio) const;
    int getNumPhases() const { return design.numPhases; }
    int getMaxNumTaps() const;
    // The most output samples a group's history can still make after its source stops.
    int getMaxDrainLength (double lowestRatio) const;
    size_t getSizeInBytes() const { return storage.size() * sizeof (float); }

    static constexpr int stepsPerOctave = 12;
    static constexpr int octavesUp = 2;

private:
    Design design;
    std::vector<float> storage;
    std::vector<DRResamplerKernel> kernels; // [0] for ratios up to 1, [k] for 2^(k/12)
};
