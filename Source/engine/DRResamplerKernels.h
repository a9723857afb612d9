#pragma once

#include <cstddef>
#include <vector>

// Polyphase kernels for the resampling groups.
//
// Pitching down (ratio r <= 1), a group interpolates straight to the rate it renders at through
// one sharp kernel at the input's rate: flat to 0.4 of it and at least 70 dB down from 0.55, so
// that no image of the input is heard. It is an equiripple design of 24 taps; a Kaiser-windowed
// sinc needed 32 for the same stop band, its pass band needlessly as flat as its stop band is
// deep. Groups an octave or more down render at half the output rate (at twice the ratio) and
// are doubled together afterwards; see DRResamplerManager.
//
// Pitching up (r > 1), a group renders at twice the output rate, through a short kernel that
// only keeps what would fold into the output band away (flat to 0.4 of the output rate, down
// from 1.45 of it); the groups' sum then goes through one shared half-band decimator that does
// the sharp part once for all of them. A sharp kernel at the input's rate would need 24 r taps
// per output sample; the short one, a Kaiser-windowed sinc, needs about 4 r per sample at twice
// the rate. Those kernels are stretched by the ratio, one per semitone up to two octaves, and a
// ratio in between takes the next one up (a cut-off at most 6 % lower, still far from the band).
// All kernels are built up front, so setting a group's ratio on the audio thread only picks one.
struct DRResamplerKernel
{
    // The taps for an output at input time t start at floor(t) - (halfSpan - 1).
    int halfSpan = 0;
    int numTaps = 0; // 2 * halfSpan, a multiple of 8
    // Two rows per phase p: the kernel for the fraction p / numPhases, then, from stepsOffset,
    // the step of each tap to the next phase's, so a fraction in between costs one multiply-add
    // a tap. Each row starts on a 64-byte line and each half on a boundary of the widest
    // register that loads it, so that no load of a row straddles two lines.
    const float* phases = nullptr;
    int stepsOffset = 0;
    int rowLength = 0; // floats from one phase to the next
    double stretch = 1.0;  // max (1, ratio) it was designed for
    int oversampling = 1;  // output samples it renders per sample of the output rate
};

class DRResamplerKernels
{
public:
    // The kernels of the groups; built on first use, read-only afterwards.
    static const DRResamplerKernels& get();

    const DRResamplerKernel& forRatio (double ratio) const;
    int getNumPhases() const { return numPhases; }
    int getMaxNumTaps() const;
    // The most output samples a group's history can still make after its source stops.
    int getMaxDrainLength (double lowestRatio) const;
    size_t getSizeInBytes() const { return storage.size() * sizeof (float); }

    // Where the steps start in a row of a kernel of numTaps: up to 8 taps are loaded 8 at a
    // time (32 bytes), more 16 at a time (64 bytes).
    static constexpr int stepsOffsetFor (int numTaps) { return numTaps <= 8 ? 8 : (numTaps + 15) / 16 * 16; }

    static constexpr int stepsPerOctave = 12;
    static constexpr int octavesUp = 2;
    static constexpr int numPhases = 64;

private:
    DRResamplerKernels();

    std::vector<float> storage; // with room to start the first row on a 64-byte line
    std::vector<DRResamplerKernel> kernels; // [0] for ratios up to 1, [k] for 2^(k/12)
};
