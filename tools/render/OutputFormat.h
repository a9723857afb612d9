#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>

namespace render
{
// The file types the renderer writes.
enum class OutputFormat
{
    wav16,
    wav24,
    wav32f,
    flac16,
    flac24
};

// Floating point keeps everything the effect makes, peaks above full scale included (feedback,
// many grains and the reverb can add up past 0 dBFS), without rounding; the level can be set
// afterwards, and every editor and DAW reads it.
inline constexpr OutputFormat defaultOutputFormat = OutputFormat::wav32f;

// A FLAC file holds whole numbers only; 24 bits is the finer of the two it can take.
inline constexpr OutputFormat defaultFlacFormat = OutputFormat::flac24;

// The name used on the command line ("wav32f").
juce::String nameOf (OutputFormat format);

// The format of a command-line name, any letter case; nothing for an unknown name.
std::optional<OutputFormat> formatNamed (const juce::String& name);

// Every name, for messages and the help text: "wav16, wav24, ...".
juce::String listOfFormatNames();

// How a person would say it: "32-bit float WAV".
juce::String describe (OutputFormat format);

// ".wav" or ".flac".
juce::String fileExtensionOf (OutputFormat format);

// Floating-point formats keep samples above full scale; the others clip them.
bool keepsPeaksAboveFullScale (OutputFormat format);

int bitsPerSampleOf (OutputFormat format);

std::unique_ptr<juce::AudioFormat> makeAudioFormat (OutputFormat format);
} // namespace render
