#pragma once

#include "OutputFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <variant>

namespace render
{
// A stereo audio file that only appears under its name once it is complete: the samples go to a
// temporary file beside it, which replaces the target in commit(). An interrupted or failed
// render therefore never leaves a truncated file where the last good one was.
class AudioFileOutput
{
public:
    // The output, or why it cannot be written.
    static std::variant<std::unique_ptr<AudioFileOutput>, juce::String> create (const juce::File& target,
                                                                                OutputFormat format, double sampleRate);

    bool write (const juce::AudioBuffer<float>& buffer, int numSamples);

    // Finishes the file and moves it into place; false (with the reason) when that failed.
    bool commit (juce::String& error);

    const juce::File& getTarget() const { return target; }

private:
    explicit AudioFileOutput (const juce::File& target);

    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};
} // namespace render
