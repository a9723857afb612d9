/*
 * Checks a WAV header against one fixed layout and returns its frame count and rate, or nothing at
 * the first mismatch. Fields are read at constant offsets, so no chunk is searched for.
 */
#include "engine/DRCaptureWavHeader.h"

#include <cstring>

namespace
{
juce::uint32 field32 (const unsigned char* at) { return juce::ByteOrder::littleEndianInt (at); }
juce::uint16 field16 (const unsigned char* at) { return juce::ByteOrder::littleEndianShort (at); }
bool named (const unsigned char* at, const char* id) { return std::memcmp (at, id, 4) == 0; }
} // namespace

std::optional<DRCaptureWavHeader::Layout> DRCaptureWavHeader::read (const unsigned char* header, juce::int64 imageBytes)
{
    // Comes before any read: an image shorter than 104 bytes would not hold every field.
    if (imageBytes < (juce::int64) size || imageBytes > maximumImageBytes)
        return {};

    // The RIFF size leaves out its own 8 bytes; the 52-byte pad from 20 puts "fmt " at 72.
    if (! named (header, "RIFF") || (juce::int64) field32 (header + 4) != imageBytes - 8 || ! named (header + 8, "WAVE")
        || ! named (header + 12, "JUNK") || field32 (header + 16) != 52 || ! named (header + 72, "fmt ")
        || field32 (header + 76) != 16 || ! named (header + 96, "data"))
        return {};

    const auto* format = header + 80;
    const auto formatTag = field16 (format);
    const auto channels = field16 (format + 2);
    const auto rate = (juce::int64) field32 (format + 4);
    // A rate of 44100.5 is stored as 44100 with 264603 bytes per second, inside the accepted
    // 264600 to 264605.
    const auto bytesPerSecond = (juce::int64) field32 (format + 8);
    const auto blockAlign = field16 (format + 12);
    const auto bits = field16 (format + 14);

    if (formatTag != 1 || channels != 2 || bits != 24 || blockAlign != bytesPerFrame)
        return {};

    if (rate != 0 && (rate < lowestRate || rate > highestRate))
        return {};

    // The writer works this out from the rate before it is taken to a whole number.
    if (bytesPerSecond < rate * bytesPerFrame || bytesPerSecond >= (rate + 1) * bytesPerFrame)
        return {};

    const auto dataBytes = (juce::int64) field32 (header + 100);
    if (dataBytes != imageBytes - (juce::int64) size || dataBytes % bytesPerFrame != 0)
        return {};

    const auto frames = dataBytes / bytesPerFrame;
    if (frames > maximumFrames)
        return {};

    // Both casts fit, as the limits above keep each value below a million.
    return Layout { (int) frames, (int) rate };
}
