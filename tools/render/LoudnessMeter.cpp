/*
 * Measures integrated loudness while storing only one number per 100 ms. add() runs each sample
 * through the shelf and then the high pass, and gathers the squares of both channels into steps
 * that carry over from one call to the next. integratedLufs() builds the overlapping blocks from
 * the stored steps and gates them, so it can be called at any time without disturbing the
 * measurement.
 */
#include "LoudnessMeter.h"

#include <cmath>
#include <limits>

namespace render
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The two K-weighting stages, from their analogue prototypes at any rate (at 48 kHz they give
// the coefficients printed in the standard).
void highShelf (double rate, double& b0, double& b1, double& b2, double& a1, double& a2)
{
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan (pi * f0 / rate);
    const double vh = std::pow (10.0, gainDb / 20.0), vb = std::pow (vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    b0 = (vh + vb * k / q + k * k) / a0;
    b1 = 2.0 * (k * k - vh) / a0;
    b2 = (vh - vb * k / q + k * k) / a0;
    a1 = 2.0 * (k * k - 1.0) / a0;
    a2 = (1.0 - k / q + k * k) / a0;
}

void lowCut (double rate, double& b0, double& b1, double& b2, double& a1, double& a2)
{
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan (pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    // These three sum to zero, so a constant offset does not count as loudness.
    b0 = 1.0;
    b1 = -2.0;
    b2 = 1.0;
    a1 = 2.0 * (k * k - 1.0) / a0;
    a2 = (1.0 - k / q + k * k) / a0;
}

// Silence becomes minus infinity, which lies below any threshold.
double lufsOf (double meanSquare)
{
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : -std::numeric_limits<double>::infinity();
}
} // namespace

double LoudnessMeter::Biquad::process (int channel, double x)
{
    const double y = b0 * x + z1[channel];
    // Needs the old z2, so it must come before the next line.
    z1[channel] = b1 * x - a1 * y + z2[channel];
    z2[channel] = b2 * x - a2 * y;
    return y;
}

// 4800 samples at 48 kHz; at least 1, because stepEnergy is divided by it.
LoudnessMeter::LoudnessMeter (double sampleRate) : stepLength (juce::jmax (1, juce::roundToInt (sampleRate * 0.1)))
{
    highShelf (sampleRate, shelf.b0, shelf.b1, shelf.b2, shelf.a1, shelf.a2);
    lowCut (sampleRate, highPass.b0, highPass.b1, highPass.b2, highPass.a1, highPass.a2);
}

void LoudnessMeter::add (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    const int channels = juce::jmin (2, buffer.getNumChannels());
    for (int i = 0; i < numSamples; ++i)
    {
        for (int c = 0; c < channels; ++c)
        {
            const double weighted = highPass.process (c, shelf.process (c, (double) buffer.getSample (c, i)));
            stepEnergy += weighted * weighted;
        }

        // A step left unfinished at the end of the audio is not counted.
        if (++stepFill == stepLength)
        {
            steps.push_back (stepEnergy / stepLength);
            stepEnergy = 0.0;
            stepFill = 0;
        }
    }
}

double LoudnessMeter::integratedLufs() const
{
    std::vector<double> blocks;
    // Four neighbouring steps make one 400 ms block, and moving on by one step gives the overlap.
    // Fewer than four steps give no block.
    for (size_t i = 3; i < steps.size(); ++i)
        blocks.push_back ((steps[i - 3] + steps[i - 2] + steps[i - 1] + steps[i]) / 4.0);

    // Averages energies, not decibels; 0 means that no block passed.
    const auto gatedMean = [&blocks] (double threshold)
    {
        double sum = 0.0;
        int count = 0;
        for (const double block : blocks)
            if (lufsOf (block) > threshold)
            {
                sum += block;
                ++count;
            }
        return count > 0 ? sum / count : 0.0;
    };

    const double absolute = gatedMean (-70.0);
    if (absolute <= 0.0)
        return -std::numeric_limits<double>::infinity();
    // A first mean of -20 LUFS puts the second gate at -30. One of -65 would put it at -75, so the
    // -70 floor holds.
    return lufsOf (gatedMean (juce::jmax (-70.0, lufsOf (absolute) - 10.0)));
}
} // namespace render
