#include "engine/DRCaptureWav.h"
#include "engine/DRBase64.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Any WAV of the longest ring, whatever its sample format, plus room for its header chunks.
constexpr juce::int64 maximumImageBytes = (juce::int64) DRCaptureWav::maximumRingLength * 2 * 8 + (1 << 20);

// The framework's decoder trusts the byte count in front of the full stop; a negative or huge
// one would make it allocate without limit. Only plain digits within reach are let through.
bool hasPlausibleByteCount (const juce::String& text)
{
    const int dot = text.indexOfChar ('.');
    if (dot <= 0 || dot > 12)
        return false;

    juce::int64 count = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }
    return count > 0 && count <= maximumImageBytes;
}

// The framework's float writer scales by 2^31 - 1 while its reader scales by 2^31, so every
// save after a restore would take one step off the loudest positive samples. Writing the
// 24-bit values ourselves, with the reader's own scale, makes a restored ring save to the
// same bytes it was loaded from.
void writeSymmetric24Bit (juce::AudioFormatWriter& writer, const juce::AudioBuffer<float>& ring)
{
    constexpr int chunk = 4096;
    std::vector<int> left ((size_t) chunk), right ((size_t) chunk);
    const int* channels[] = { left.data(), right.data(), nullptr };
    const int total = ring.getNumSamples();

    auto toFixed = [] (float value)
    {
        const auto step = juce::jlimit (-8388608, 8388607, juce::roundToInt ((double) value * 8388608.0));
        return (int) ((juce::uint32) step << 8);
    };

    for (int start = 0; start < total; start += chunk)
    {
        const int count = juce::jmin (chunk, total - start);
        for (int i = 0; i < count; ++i)
        {
            left[(size_t) i] = toFixed (ring.getSample (0, start + i));
            right[(size_t) i] = toFixed (ring.getSample (ring.getNumChannels() > 1 ? 1 : 0, start + i));
        }
        writer.write (channels, count);
    }
}

// States saved by earlier versions from an instance that was never prepared carry a sample
// rate of 0, which the framework's reader refuses. Their samples are good: the rate field is
// set to a stand-in so that they can be read, and the caller takes the ring for one second.
bool standInForMissingRate (juce::MemoryBlock& image)
{
    auto* bytes = static_cast<unsigned char*> (image.getData());
    const auto size = image.getSize();

    // The chunks after "RIFF", size, "WAVE": the format chunk comes before the data.
    for (size_t at = 12; at + 16 <= size;)
    {
        const auto chunkSize = (size_t) juce::ByteOrder::littleEndianInt (bytes + at + 4);
        if (std::memcmp (bytes + at, "fmt ", 4) == 0)
        {
            auto* rate = bytes + at + 12;
            if (juce::ByteOrder::littleEndianInt (rate) != 0)
                return false;
            const juce::uint32 standIn = juce::ByteOrder::swapIfBigEndian ((juce::uint32) 48000);
            std::memcpy (rate, &standIn, 4);
            return true;
        }
        if (std::memcmp (bytes + at, "data", 4) == 0)
            return false;
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return false;
}

void replaceNonFinite (juce::AudioBuffer<float>& samples)
{
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
    {
        auto* data = samples.getWritePointer (channel);
        for (int i = 0; i < samples.getNumSamples(); ++i)
            if (! std::isfinite (data[i]))
                data[i] = 0.0f;
    }
}
} // namespace

juce::String DRCaptureWav::encode (const juce::AudioBuffer<float>& ring, double sampleRate)
{
    const auto channels = ring.getNumChannels();
    const auto samples = ring.getNumSamples();

    // Reserved up front so that writing never grows the block; the stream trims it at the end.
    juce::MemoryBlock image ((size_t) channels * (size_t) samples * 4, false);
    {
        auto* stream = new juce::MemoryOutputStream (image, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, sampleRate, 2, 24, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }
        writeSymmetric24Bit (*writer, ring);
    }
    return DRBase64::encode (image.getData(), image.getSize());
}

DRCaptureWav::Decoded DRCaptureWav::decode (const juce::String& text)
{
    Decoded result;

    juce::MemoryBlock image;
    if (! hasPlausibleByteCount (text) || ! DRBase64::decode (text, image))
    {
        result.outcome = Outcome::notBase64;
        return result;
    }

    const bool rateMissing = standInForMissingRate (image);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (image, false), true));

    if (reader == nullptr || reader->numChannels == 0 || reader->lengthInSamples <= 0
        || reader->lengthInSamples > maximumRingLength)
        return result;

    const int length = (int) reader->lengthInSamples;
    result.samples.setSize (2, length);
    result.samples.clear();

    // A one-channel image fills both ring channels.
    if (! reader->read (&result.samples, 0, length, 0, true, true))
        return result;

    replaceNonFinite (result.samples);
    result.sampleRate = rateMissing ? (double) length : reader->sampleRate;
    result.outcome = Outcome::decoded;
    return result;
}
