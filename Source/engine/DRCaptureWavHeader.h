#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

// The header of the capture's WAV image, as the framework's writer lays it out for the
// recorder: "RIFF", "WAVE", a 52-byte "JUNK" pad, a 16-byte "fmt " of 2 channels of 24-bit
// integer PCM, and the "data" chunk, which runs to the end of the image. Every state this
// plug-in has saved has exactly this form; anything else is damage, and is refused.
namespace DRCaptureWavHeader
{
constexpr std::size_t size = 104;
constexpr int bytesPerFrame = 6;

// The rates a recording can have been made at. Rate 0 is what earlier versions wrote for a
// ring restored into an instance never prepared.
constexpr int lowestRate = 8000;
constexpr int highestRate = 768000;

// One second at the highest rate, a fractional rate taken up.
constexpr int maximumFrames = highestRate + 1;
constexpr juce::int64 maximumImageBytes = (juce::int64) size + (juce::int64) maximumFrames * bytesPerFrame;

struct Layout
{
    int frames = 0;     // 0 for the ring of an instance saved before it was ever prepared
    int sampleRate = 0; // 0 when the image carries none
};

// Reads the header from the first `size` bytes of an image of `imageBytes` bytes in all.
std::optional<Layout> read (const unsigned char* header, juce::int64 imageBytes);
} // namespace DRCaptureWavHeader
