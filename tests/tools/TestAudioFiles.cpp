/*
 * Writes test audio from a function of channel and index, and reads a file back into memory
 * together with its format details. The shorter write picks WAV and passes on to the general one.
 * Failures in write are reported as test failures, whereas read reports them by returning empty
 * Contents.
 */
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

namespace testwav
{
void write (const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int, int)>& sampleAt)
{
    juce::WavAudioFormat wav;
    write (wav, file, channels, length, sampleRate, sampleAt);
}

// A failed ASSERT leaves this function but not the test that called it, which goes on with the
// failure recorded.
void write (juce::AudioFormat& format, const juce::File& file, int channels, int length, double sampleRate,
            const std::function<float (int, int)>& sampleAt, int bitsPerSample)
{
    juce::AudioBuffer<float> buffer (channels, length);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, sampleAt (channel, i));

    // FileOutputStream appends to a file that exists, so old contents would stay in front of the
    // new.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk()) << file.getFullPathName();

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bitsPerSample, {}, 0));
    ASSERT_NE (writer, nullptr) << format.getFormatName();
    // A writer that was created owns the stream. Releasing it any earlier would leak it when
    // createWriterFor returns null; not releasing it would delete it twice.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, length));
}

Contents read (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return {};

    Contents contents;
    contents.floatingPoint = reader->usesFloatingPointData;
    contents.formatName = reader->getFormatName();
    contents.sampleRate = reader->sampleRate;
    contents.bitsPerSample = reader->bitsPerSample;
    // The buffer must have its full size before the read, which fills it and does not enlarge it.
    // The casts limit the length to what an int holds.
    contents.samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&contents.samples, 0, (int) reader->lengthInSamples, 0, true, true);
    return contents;
}
} // namespace testwav
