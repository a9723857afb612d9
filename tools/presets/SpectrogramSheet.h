#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

// One picture of several renders side by side: a spectrogram of each (time across, frequency
// up on a log scale from 40 Hz to 20 kHz, level as brightness), captioned, in a grid.
class SpectrogramSheet
{
public:
    SpectrogramSheet (int columns, int cellWidth, int cellHeight);

    void add (const juce::String& caption, const juce::AudioBuffer<float>& audio, double sampleRate);
    juce::Image draw() const;

private:
    struct Cell
    {
        juce::String caption;
        juce::Image spectrogram;
    };

    juce::Image spectrogramOf (const juce::AudioBuffer<float>& audio, double sampleRate) const;

    int columns, cellWidth, cellHeight;
    std::vector<Cell> cells;
};
