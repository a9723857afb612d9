#include "engine/DRCaptureWav.h"
#include "engine/DRBase64.h"
#include "engine/DRCaptureWavHeader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

namespace
{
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

    // Every check comes before anything is allocated: the byte count against the characters
    // present, then the header, decoded on its own, against the byte count.
    const auto imageBytes = DRBase64::wholeByteCount (text, DRCaptureWavHeader::maximumImageBytes);
    if (imageBytes < 0)
    {
        result.outcome = text.containsChar ('.') ? Outcome::unreadable : Outcome::notBase64;
        return result;
    }

    unsigned char header[DRCaptureWavHeader::size];
    if (imageBytes < (juce::int64) sizeof (header))
        return result;
    DRBase64::decodeInto (text, header, sizeof (header));

    const auto layout = DRCaptureWavHeader::read (header, imageBytes);
    if (! layout)
        return result;
    if (layout->frames == 0)
    {
        result.outcome = Outcome::empty;
        return result;
    }

    juce::HeapBlock<unsigned char> image ((size_t) imageBytes);
    DRBase64::decodeInto (text, image.get(), (size_t) imageBytes);

    // 24-bit values scaled as the framework's reader scales them: every sample lies in
    // [-1, 1), so a restored ring holds nothing the recording path could not have recorded.
    const int frames = layout->frames;
    result.samples.setSize (2, frames);
    const auto* data = image.get() + DRCaptureWavHeader::size;
    for (int channel = 0; channel < 2; ++channel)
    {
        auto* out = result.samples.getWritePointer (channel);
        const auto* in = data + 3 * channel;
        for (int i = 0; i < frames; ++i, in += DRCaptureWavHeader::bytesPerFrame)
            out[i] = (float) juce::ByteOrder::littleEndian24Bit (in) * (1.0f / 8388608.0f);
    }

    // Earlier versions wrote rate 0 for a ring restored into an instance never prepared: the
    // ring is then taken for one second.
    result.sampleRate = layout->sampleRate > 0 ? (double) layout->sampleRate : (double) frames;
    result.outcome = Outcome::decoded;
    return result;
}
