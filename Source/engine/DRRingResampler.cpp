#include "engine/DRRingResampler.h"
#include "engine/DRKaiserSinc.h"

#include <cmath>
#include <vector>

namespace
{
// Zero crossings of the sinc on each side, and the Kaiser window's shape: about 90 dB of
// stop-band rejection with a transition band a few percent of the Nyquist frequency wide.
constexpr int zeroCrossings = 32;
constexpr double kaiserBeta = 9.0;
constexpr int tablePointsPerCrossing = 512;
// The pass band ends this far below the lower Nyquist frequency, leaving room for the transition.
constexpr double passBandShare = 0.95;

// The low-pass kernel over distances 0 .. zeroCrossings (in zero crossings), finely tabulated.
std::vector<double> kernelTable()
{
    std::vector<double> table ((size_t) (zeroCrossings * tablePointsPerCrossing + 2), 0.0);
    for (size_t i = 0; i + 1 < table.size(); ++i)
    {
        const double x = (double) i / tablePointsPerCrossing;
        table[i] = DRKaiserSinc::sinc (x) * DRKaiserSinc::window (x / zeroCrossings, kaiserBeta);
    }
    return table;
}
} // namespace

void convertRing (juce::AudioBuffer<float>& ring, int& writePosition, double fromRate, double toRate)
{
    const int inLength = ring.getNumSamples();
    const int outLength = juce::roundToInt (toRate);
    if (inLength == 0 || fromRate <= 0.0 || outLength <= 0)
        return;

    const double step = fromRate / toRate;                                   // input samples per output sample
    const double cutoff = passBandShare * juce::jmin (1.0, toRate / fromRate); // of the input's Nyquist
    const double reach = zeroCrossings / cutoff;                              // kernel half-width, input samples
    const auto table = kernelTable();

    const int start = ((writePosition % inLength) + inLength) % inLength;
    const int newStart = juce::roundToInt ((double) start * toRate / fromRate) % outLength;

    juce::AudioBuffer<float> converted (2, outLength);
    converted.clear();

    if (fromRate == toRate)
    {
        // Only the length changes (a stored ring of another length): the audio as it is, from
        // the write position on, cut or padded with silence.
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = ring.getReadPointer (juce::jmin (channel, ring.getNumChannels() - 1));
            for (int j = 0; j < juce::jmin (inLength, outLength); ++j)
                converted.setSample (channel, (newStart + j) % outLength, in[(start + j) % inLength]);
        }
        ring = std::move (converted);
        writePosition = newStart;
        return;
    }

    std::vector<double> weights;
    for (int j = 0; j < outLength; ++j)
    {
        const double t = j * step; // time of this output sample, in input samples from the oldest
        const int first = juce::jmax (0, (int) std::ceil (t - reach));
        const int last = juce::jmin (inLength - 1, (int) std::floor (t + reach));

        weights.clear();
        for (int i = first; i <= last; ++i)
        {
            const double x = std::abs (t - i) * cutoff * tablePointsPerCrossing;
            const auto index = (size_t) x;
            const double fraction = x - (double) index;
            weights.push_back (index + 1 < table.size() ? cutoff * (table[index] + fraction * (table[index + 1] - table[index])) : 0.0);
        }

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = ring.getReadPointer (juce::jmin (channel, ring.getNumChannels() - 1));
            double sum = 0.0;
            for (int i = first; i <= last; ++i)
                sum += weights[(size_t) (i - first)] * in[(start + i) % inLength];
            converted.setSample (channel, (newStart + j) % outLength, (float) sum);
        }
    }

    ring = std::move (converted);
    writePosition = newStart;
}
