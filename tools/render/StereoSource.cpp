/*
 * Serves the renderer's input as stereo samples from any position, out of a buffer in memory or an
 * audio file. Both sources fill whatever part of a request lies past their end with silence, so a
 * caller can read on through a tail without checking the length. openFileSource tests a file step
 * by step and hands back a sentence for the user at the first test that fails. The length it
 * settles on is the one that bounds each later read.
 */
#include "StereoSource.h"
#include "WavHeldFrames.h"

namespace render
{
namespace
{
class BufferSource final : public StereoSource
{
public:
    BufferSource (juce::AudioBuffer<float> b, double rate) : buffer (std::move (b)), sampleRate (rate) {}

    double getSampleRate() const override { return sampleRate; }
    juce::int64 getLengthInSamples() const override { return buffer.getNumSamples(); }

    bool read (juce::AudioBuffer<float>& destination, int destStart, juce::int64 sourceStart, int numSamples) override
    {
        destination.clear (destStart, numSamples);
        // A 1000-sample buffer asked for 256 samples from 900 gives 100 and leaves 156 cleared;
        // asked from 1200, the difference is -200 and is raised to 0, so nothing is copied.
        const auto available = juce::jlimit<juce::int64> (0, numSamples, buffer.getNumSamples() - sourceStart);

        for (int channel = 0; channel < 2 && available > 0; ++channel)
            destination.copyFrom (channel, destStart, buffer, channel, (int) sourceStart, (int) available);
        return true;
    }

private:
    juce::AudioBuffer<float> buffer;
    double sampleRate;
};

class FileSource final : public StereoSource
{
public:
    // The reader must not be null, since the methods use it unchecked. heldLength may be less than
    // the reader's own length.
    FileSource (std::unique_ptr<juce::AudioFormatReader> r, juce::int64 heldLength, juce::String why)
        : reader (std::move (r)), length (heldLength), note (std::move (why))
    {
    }

    double getSampleRate() const override { return reader->sampleRate; }
    juce::int64 getLengthInSamples() const override { return length; }
    juce::String getNote() const override { return note; }

    bool read (juce::AudioBuffer<float>& destination, int destStart, juce::int64 sourceStart, int numSamples) override
    {
        // The reader fills what lies past the end with silence, and copies a mono file's only
        // channel to the right when asked for both.
        const auto held = juce::jlimit<juce::int64> (0, numSamples, length - sourceStart);
        // Only the part past length is cleared here; the reader overwrites the rest. A request
        // wholly past the end skips the reader and counts as a success.
        destination.clear (destStart + (int) held, numSamples - (int) held);
        return held == 0 || reader->read (&destination, destStart, (int) held, sourceStart, true, true);
    }

private:
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::int64 length;
    juce::String note;
};
} // namespace

std::unique_ptr<StereoSource> makeBufferSource (juce::AudioBuffer<float> stereo, double sampleRate)
{
    // BufferSource::read copies channels 0 and 1 without looking at the channel count.
    jassert (stereo.getNumChannels() == 2);
    return std::make_unique<BufferSource> (std::move (stereo), sampleRate);
}

std::variant<std::unique_ptr<StereoSource>, juce::String> openFileSource (const juce::File& file)
{
    if (! file.existsAsFile())
        return "cannot read \"" + file.getFullPathName() + "\": no such file";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The caller owns what createReaderFor returns, and the reader stays usable after the format
    // manager goes out of scope.
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return "cannot read \"" + file.getFullPathName() + "\": not an audio file in a known format ("
             + formats.getWildcardForAllFormats() + ")";

    if (reader->numChannels < 1 || reader->numChannels > 2)
        return "unsupported channel count " + juce::String (reader->numChannels) + " in \"" + file.getFullPathName()
             + "\": the renderer takes mono or stereo files";

    // Callers divide by this rate to get seconds, so zero must not get through.
    if (reader->sampleRate <= 0.0)
        return "cannot read \"" + file.getFullPathName() + "\": it gives no sample rate";

    auto length = reader->lengthInSamples;
    juce::String note;
    // The count can only shorten the source: a header that declares 48000 frames over 30000 held
    // gives 30000 and a note. With no count, as for other formats, the reader's length stands.
    if (const auto held = framesHeldByWav (file); held && *held < length)
    {
        note = "\"" + file.getFullPathName() + "\" declares " + juce::String (length) + " frames but holds "
             + juce::String (*held) + ": only those are read";
        length = *held;
    }
    return std::make_unique<FileSource> (std::move (reader), length, note);
}
} // namespace render
