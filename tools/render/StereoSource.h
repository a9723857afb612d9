#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <variant>

namespace render
{
// Where the input comes from, delivered as stereo whatever the origin.
class StereoSource
{
public:
    virtual ~StereoSource() = default;

    virtual double getSampleRate() const = 0;
    virtual juce::int64 getLengthInSamples() const = 0;

    // Fills both channels of destination from destStart on with numSamples samples from
    // sourceStart on; whatever lies past the end is silence. False when reading failed.
    virtual bool read (juce::AudioBuffer<float>& destination, int destStart, juce::int64 sourceStart, int numSamples) = 0;

    // What the user should know about how the input is read (a file shorter than it says).
    virtual juce::String getNote() const { return {}; }
};

// A stereo buffer held in memory, such as the demo phrase.
std::unique_ptr<StereoSource> makeBufferSource (juce::AudioBuffer<float> stereo, double sampleRate);

// An audio file that JUCE's basic formats read on Linux (WAV, AIFF, FLAC and Ogg Vorbis). A
// mono file plays on both channels; more than two channels is refused. A WAV file is read only
// as far as it holds audio, whatever its header declares. The result is the source or why the
// file cannot be used.
std::variant<std::unique_ptr<StereoSource>, juce::String> openFileSource (const juce::File& file);
} // namespace render
