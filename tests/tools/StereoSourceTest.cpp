/*
 * Checks that audio opened from a file or wrapped from a buffer arrives as two channels at the
 * requested position, with silence past its end. The file tests write their input with
 * testwav::write, open it through render::openFileSource and take either a source or a refusal
 * text out of the returned variant. Tests on the fixture reuse one temporary path, so their write,
 * open and read steps must stay in order.
 */
#include "StereoSource.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
float tone (int, int index) { return 0.5f * std::sin ((float) index * 0.01f); }

class StereoSource : public ::testing::Test
{
protected:
    // Returns the refusal text for a file that must not open. An accepted file is reported with
    // ADD_FAILURE, because the fatal ASSERT macros need a function that returns void.
    juce::String refusalOf (const juce::File& file)
    {
        auto result = render::openFileSource (file);
        if (std::holds_alternative<std::unique_ptr<render::StereoSource>> (result))
        {
            ADD_FAILURE() << file.getFileName() << " was accepted";
            return {};
        }
        return std::get<juce::String> (result);
    }

    // Must stay declared before file, which refers to the path held inside it. Its destructor
    // deletes the file on disk.
    juce::TemporaryFile temporary { ".wav" };
    const juce::File& file = temporary.getFile();
};
} // namespace

TEST_F (StereoSource, AMonoFilePlaysOnBothSidesAndSilenceFollowsItsEnd)
{
    testwav::write (file, 1, 300, 22050.0, tone);

    auto opened = render::openFileSource (file);
    // The refusal text is fetched only when the assertion fails, since the streamed part is not
    // evaluated on success; std::get would throw there, as the variant holds a source.
    ASSERT_TRUE (std::holds_alternative<std::unique_ptr<render::StereoSource>> (opened)) << std::get<juce::String> (opened);
    auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
    EXPECT_EQ (source.getSampleRate(), 22050.0);
    EXPECT_EQ (source.getLengthInSamples(), 300);

    juce::AudioBuffer<float> buffer (2, 200);
    // AudioBuffer does not zero its memory, and the check of the first 50 samples needs a known
    // value to find unchanged.
    buffer.clear();
    ASSERT_TRUE (source.read (buffer, 50, 200, 150)); // 100 samples of the file, then 50 past its end

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "untouched before destStart";
    // Destination i holds file frame i - 50 + 200, so 50 maps to 200 and 149 to 299, the last
    // frame. The limit of 1e-6 leaves room for 24-bit rounding, whose step is about 1.2e-7.
    for (int i = 50; i < 150; ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_NEAR (buffer.getSample (channel, i), tone (0, i + 150), 1.0e-6f) << channel << " " << i;
    for (int i = 150; i < 200; ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (buffer.getSample (channel, i), 0.0f) << channel << " " << i;
}

TEST (FileSource, ReadsWavAiffFlacAndOggVorbis)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    // The sides differ in level and sign, so swapped or merged channels would exceed even the
    // Vorbis limit.
    const auto sideOf = [] (int channel, int index) { return (channel == 0 ? 0.5f : -0.25f) * std::sin ((float) index * 0.02f); };

    // Vorbis is lossy: its samples differ from the ones written by a little noise, so what is
    // held to a limit is the RMS level of the difference on each side.
    const struct
    {
        juce::AudioFormat* format;
        double tolerance;
    } cases[] = { { &wav, 1.0e-5 }, { &aiff, 1.0e-5 }, { &flac, 1.0e-5 }, { &ogg, 0.05 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format->getFormatName());
        juce::TemporaryFile temporary (c.format->getFileExtensions()[0]);
        testwav::write (*c.format, temporary.getFile(), 2, 4800, 44100.0, sideOf);

        auto opened = render::openFileSource (temporary.getFile());
        ASSERT_TRUE (std::holds_alternative<std::unique_ptr<render::StereoSource>> (opened)) << std::get<juce::String> (opened);
        auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
        EXPECT_EQ (source.getSampleRate(), 44100.0);
        ASSERT_EQ (source.getLengthInSamples(), 4800);

        juce::AudioBuffer<float> buffer (2, 4800);
        ASSERT_TRUE (source.read (buffer, 0, 0, 4800));
        for (int channel = 0; channel < 2; ++channel)
        {
            double differenceEnergy = 0.0;
            for (int i = 0; i < 4800; ++i)
                differenceEnergy += juce::square ((double) buffer.getSample (channel, i) - sideOf (channel, i));
            EXPECT_LT (std::sqrt (differenceEnergy / 4800.0), c.tolerance) << "channel " << channel;
        }
    }
}

TEST_F (StereoSource, RefusesWhatItCannotPlayAndSaysWhy)
{
    testwav::write (file, 3, 100, 48000.0, tone);
    EXPECT_TRUE (refusalOf (file).contains ("unsupported channel count 3"));

    file.replaceWithText ("not audio at all");
    EXPECT_TRUE (refusalOf (file).contains ("not an audio file"));

    file.deleteFile();
    EXPECT_TRUE (refusalOf (file).contains ("no such file"));
}

TEST (BufferSource, ReadsPastItsEndAsSilence)
{
    juce::AudioBuffer<float> stereo (2, 10);
    for (int i = 0; i < 10; ++i)
    {
        stereo.setSample (0, i, 1.0f + (float) i);
        stereo.setSample (1, i, -1.0f - (float) i);
    }
    auto source = render::makeBufferSource (stereo, 8000.0);

    juce::AudioBuffer<float> buffer (2, 8);
    ASSERT_TRUE (source->read (buffer, 0, 6, 8));
    const float expectedLeft[] = { 7, 8, 9, 10, 0, 0, 0, 0 };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), expectedLeft[i]);
        // For the silent frames this compares with -0.0f, which equals 0.0f.
        EXPECT_EQ (buffer.getSample (1, i), -expectedLeft[i]);
    }

    // The buffer still holds the previous read, so a source that returned true without writing
    // anything would fail the magnitude check.
    ASSERT_TRUE (source->read (buffer, 0, 50, 8));
    EXPECT_EQ (buffer.getMagnitude (0, 8), 0.0f);
}

// A WAV file is read as far as it holds audio: one whose header declares gigabytes but holds a
// few kilobytes, or one cut short, gives the frames it holds and says so; a whole one, or one
// with a chunk after its audio, says nothing.
TEST_F (StereoSource, AWavFileIsReadOnlyAsFarAsItHoldsAudio)
{
    // Stores value lowest byte first, as WAV size fields are laid out. The block must have four
    // bytes from at onwards, since the range is not checked.
    const auto patch32 = [] (juce::MemoryBlock& bytes, size_t at, juce::uint32 value)
    {
        for (size_t i = 0; i < 4; ++i)
            static_cast<unsigned char*> (bytes.getData())[at + i] = (unsigned char) (value >> (8 * i));
    };
    // The data chunk's size field: after "data", at the end of the writer's header.
    const auto dataSizeAt = [] (const juce::MemoryBlock& bytes)
    {
        const auto* begin = static_cast<const char*> (bytes.getData());
        // The array also holds a terminating zero, hence name + 4 as the end of the search. A
        // block without this name would give an offset past its end.
        const char name[] = "data";
        return (size_t) (std::search (begin, begin + bytes.getSize(), name, name + 4) - begin) + 4;
    };

    struct Case { const char* name; std::function<void (juce::MemoryBlock&)> damage; juce::int64 length; bool noted; };
    // A frame takes 4 bytes, two channels of 16 bits. Removing 1200 * 4 bytes from 2400 frames
    // leaves 1200; removing 1201 * 4 - 1 leaves 1199 whole frames and 3 bytes fewer than another,
    // that is one stray byte, which must not count. The appended chunk's length is passed as 12
    // because its text contains zeros.
    const Case cases[] = {
        { "whole", [] (juce::MemoryBlock&) {}, 2400, false },
        { "declares 4 GB", [&] (juce::MemoryBlock& b) { patch32 (b, dataSizeAt (b), 0xfffffff0u); }, 2400, true },
        { "cut to half", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 1200 * 4); }, 1200, true },
        { "cut inside a frame", [] (juce::MemoryBlock& b) { b.setSize (b.getSize() - 1201 * 4 + 1); }, 1199, true },
        { "a chunk after the audio", [] (juce::MemoryBlock& b) { b.append ("LIST\4\0\0\0abcd", 12); }, 2400, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::WavAudioFormat wav;
        testwav::write (wav, file, 2, 2400, 44100.0, tone, 16);
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        c.damage (bytes);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        auto opened = render::openFileSource (file);
        ASSERT_TRUE (std::holds_alternative<std::unique_ptr<render::StereoSource>> (opened));
        auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
        EXPECT_EQ (source.getLengthInSamples(), c.length);
        EXPECT_EQ (source.getNote().isNotEmpty(), c.noted) << source.getNote();
        if (c.noted)
        {
            EXPECT_TRUE (source.getNote().contains ("holds " + juce::String (c.length))) << source.getNote();
        }

        // What lies past what the file holds is silence, read or not.
        juce::AudioBuffer<float> buffer (2, 100);
        // The window straddles the end: with 1200 frames it covers 1150 to 1249, so index 49 is
        // frame 1199 and 50 to 99 must be silent. The buffer was not cleared, so the read has to
        // write those zeros itself.
        ASSERT_TRUE (source.read (buffer, 0, c.length - 50, 100));
        EXPECT_NEAR (buffer.getSample (0, 49), tone (0, (int) c.length - 1), 1.0e-4f);
        EXPECT_EQ (buffer.getMagnitude (50, 50), 0.0f);
    }
}
