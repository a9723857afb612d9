/*
 * Checks the sources that feed audio to a render: files opened by openFileSource and buffers
 * wrapped by makeBufferSource. Known samples are written with testwav::write or set in a buffer,
 * read back through read, and compared by position, including positions past the end.
 * openFileSource returns a variant, either the source or the text of a refusal, so the tests ask
 * which one it holds before they take it out.
 */
#include "StereoSource.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
// Ignores the channel, so the same values are expected on both sides when a mono file is spread
// over two.
float tone (int, int index) { return 0.5f * std::sin ((float) index * 0.01f); }

// Shares its name with the class under test. Inside the tests the plain name means this fixture,
// which is why the source is written render::StereoSource.
class StereoSource : public ::testing::Test
{
protected:
    juce::String refusalOf (const juce::File& file)
    {
        auto result = render::openFileSource (file);
        if (std::holds_alternative<std::unique_ptr<render::StereoSource>> (result))
        {
            // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
            // recorded and an empty string returned. No expected reason is found in that, and the
            // caller's check fails too.
            ADD_FAILURE() << file.getFileName() << " was accepted";
            return {};
        }
        return std::get<juce::String> (result);
    }

    // Must stay ahead of file, which is a reference into it: members are initialised in the order
    // they are declared.
    juce::TemporaryFile temporary { ".wav" };
    const juce::File& file = temporary.getFile();
};
} // namespace

TEST_F (StereoSource, AMonoFilePlaysOnBothSidesAndSilenceFollowsItsEnd)
{
    testwav::write (file, 1, 300, 22050.0, tone);

    auto opened = render::openFileSource (file);
    // The message after << is evaluated only when the assertion fails. Otherwise std::get would
    // throw, since the variant then holds a source and no text.
    ASSERT_TRUE (std::holds_alternative<std::unique_ptr<render::StereoSource>> (opened)) << std::get<juce::String> (opened);
    auto& source = *std::get<std::unique_ptr<render::StereoSource>> (opened);
    EXPECT_EQ (source.getSampleRate(), 22050.0);
    EXPECT_EQ (source.getLengthInSamples(), 300);

    juce::AudioBuffer<float> buffer (2, 200);
    // A new AudioBuffer holds undefined samples, and the first 50 are expected to be zero
    // afterwards.
    buffer.clear();
    ASSERT_TRUE (source.read (buffer, 50, 200, 150)); // 100 samples of the file, then 50 past its end

    for (int i = 0; i < 50; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << "untouched before destStart";
    // Buffer position 50 holds file sample 200, hence i + 150. One step of the 24-bit file is
    // about 1.2e-7, so the tolerance covers its rounding.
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
    // The sides differ in level and sign, so swapped or merged channels would not match.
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
            // The sides are measured separately. Their own RMS levels are about 0.35 and 0.18,
            // well above the 0.05 allowed for Vorbis, so a silent or misplaced decode still fails.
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

    // The name still ends in .wav, so the refusal has to come from the contents.
    file.replaceWithText ("not audio at all");
    EXPECT_TRUE (refusalOf (file).contains ("not an audio file"));

    file.deleteFile();
    EXPECT_TRUE (refusalOf (file).contains ("no such file"));
}

TEST (BufferSource, ReadsPastItsEndAsSilence)
{
    // No sample is zero, so the end of the data cannot be mistaken for silence.
    juce::AudioBuffer<float> stereo (2, 10);
    for (int i = 0; i < 10; ++i)
    {
        stereo.setSample (0, i, 1.0f + (float) i);
        stereo.setSample (1, i, -1.0f - (float) i);
    }
    auto source = render::makeBufferSource (stereo, 8000.0);

    juce::AudioBuffer<float> buffer (2, 8);
    ASSERT_TRUE (source->read (buffer, 0, 6, 8));
    // Sample 6 holds 1 + 6 = 7 and sample 9, the last, holds 10; the other four positions lie past
    // the end.
    const float expectedLeft[] = { 7, 8, 9, 10, 0, 0, 0, 0 };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), expectedLeft[i]);
        EXPECT_EQ (buffer.getSample (1, i), -expectedLeft[i]);
    }

    // The buffer still holds 7 to 10 from the first read, so the zeros must be written by this
    // one, although it starts wholly past the end.
    ASSERT_TRUE (source->read (buffer, 0, 50, 8));
    EXPECT_EQ (buffer.getMagnitude (0, 8), 0.0f);
}
