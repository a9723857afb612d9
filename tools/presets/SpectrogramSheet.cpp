/*
 * Turns each added render into a small spectrogram and later draws these pictures, with captions,
 * into one grid. The analysis happens in add(), which keeps only the image, so the audio is not
 * needed afterwards. Each pixel column gets its own windowed FFT, and the columns spread over the
 * whole render, so cells of renders with different lengths have different time scales. The audio
 * must have at least two channels, which are averaged to mono.
 */
#include "SpectrogramSheet.h"

#include "editor/DRResources.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace
{
constexpr int fftOrder = 11, fftSize = 1 << fftOrder;
constexpr float lowestHz = 40.0f, highestHz = 20000.0f;
constexpr float floorDecibels = -100.0f, topDecibels = -6.0f;
const juce::Colour panelColour { 0xff1d2023 };
constexpr int captionHeight = 26, margin = 10;

// Dark panel to the editor's cyan to white, by level; the quiet end rises slowly, so that the
// reverb's floor stays dark and the grains stand out.
juce::Colour levelColour (float decibels)
{
    // The colour reaches the pure accent at x = 0.7, which is -34.2 dB, and white at -6 dB. At -53
    // dB, x is 47 / 94 = 0.5, and the square of 0.5 / 0.7 puts it about halfway from panel to
    // accent.
    const float x = juce::jlimit (0.0f, 1.0f, (decibels - floorDecibels) / (topDecibels - floorDecibels));
    return x < 0.7f ? panelColour.interpolatedWith (accentColour, std::pow (x / 0.7f, 2.0f))
                    : accentColour.interpolatedWith (juce::Colours::white, (x - 0.7f) / 0.3f);
}
} // namespace

SpectrogramSheet::SpectrogramSheet (int c, int w, int h) : columns (c), cellWidth (w), cellHeight (h) {}

void SpectrogramSheet::add (const juce::String& caption, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    cells.push_back ({ caption, spectrogramOf (audio, sampleRate) });
}

juce::Image SpectrogramSheet::spectrogramOf (const juce::AudioBuffer<float>& audio, double sampleRate) const
{
    juce::dsp::FFT fft (fftOrder);
    juce::dsp::WindowingFunction<float> window (fftSize, juce::dsp::WindowingFunction<float>::hann, false);
    std::vector<float> frame (2 * fftSize);
    // Normalised so that a full-scale sine reads about 0 dB.
    const float scale = 4.0f / (float) fftSize;

    // Left uncleared, since the loops below set every pixel.
    juce::Image image (juce::Image::RGB, cellWidth, cellHeight, false);
    const int length = audio.getNumSamples();

    for (int x = 0; x < cellWidth; ++x)
    {
        // Centres the frame on the column's moment, then shifts it to stay inside the audio. With
        // 480000 samples and 300 columns, x = 150 starts at 240000 - 1024 = 238976, while x = 0 is
        // held at 0. The 64-bit product keeps long audio from overflowing.
        const int start = juce::jlimit (0, juce::jmax (0, length - fftSize), (int) ((juce::int64) x * length / cellWidth) - fftSize / 2);
        // Removes the previous column's spectrum and pads audio shorter than a frame with zeros.
        std::fill (frame.begin(), frame.end(), 0.0f);
        for (int i = 0; i < fftSize && start + i < length; ++i)
            frame[(size_t) i] = 0.5f * (audio.getSample (0, start + i) + audio.getSample (1, start + i));
        window.multiplyWithWindowingTable (frame.data(), fftSize);
        fft.performFrequencyOnlyForwardTransform (frame.data());

        for (int y = 0; y < cellHeight; ++y)
        {
            // Each row covers a band of the log scale; its loudest bin shows.
            const auto hzAt = [&] (float row) { return lowestHz * std::pow (highestHz / lowestHz, row / (float) cellHeight); };
            // y runs downwards and frequency upwards, so row 0 ends at 20 kHz and the last row
            // starts at 40 Hz.
            const float fromHz = hzAt ((float) (cellHeight - 1 - y)), toHz = hzAt ((float) (cellHeight - y));
            // Rounding outwards gives even a row narrower than a bin something to show. With 150
            // rows at 48 kHz the lowest covers 40 to 41.7 Hz, that is 1.71 to 1.78 in bins, and
            // reads bins 1 to 2.
            const int fromBin = juce::jlimit (1, fftSize / 2 - 1, (int) std::floor (fromHz * fftSize / sampleRate));
            const int toBin = juce::jlimit (fromBin, fftSize / 2 - 1, (int) std::ceil (toHz * fftSize / sampleRate));
            float magnitude = 0.0f;
            for (int bin = fromBin; bin <= toBin; ++bin)
                magnitude = juce::jmax (magnitude, frame[(size_t) bin]);
            // A full-scale sine peaks at about fftSize / 4 = 512 after the Hann window, which
            // scale brings to 1, or 0 dB.
            image.setPixelAt (x, y, levelColour (juce::Decibels::gainToDecibels (magnitude * scale, -200.0f)));
        }
    }
    return image;
}

juce::Image SpectrogramSheet::draw() const
{
    const int rows = ((int) cells.size() + columns - 1) / columns;
    const int width = margin + columns * (cellWidth + margin);
    const int height = margin + rows * (captionHeight + cellHeight + margin);
    juce::Image sheet (juce::Image::RGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (backgroundColour);
    g.setFont (regularFont ((float) captionHeight * 0.62f, 0.0f));

    for (size_t i = 0; i < cells.size(); ++i)
    {
        // With 4 columns, cell 5 lands in column 1 of row 1.
        const int x = margin + (int) i % columns * (cellWidth + margin);
        const int y = margin + (int) i / columns * (captionHeight + cellHeight + margin);
        g.setColour (juce::Colours::black);
        g.drawText (cells[i].caption, x, y, cellWidth, captionHeight, juce::Justification::centredLeft);
        g.drawImageAt (cells[i].spectrogram, x, y + captionHeight);
    }
    return sheet;
}
