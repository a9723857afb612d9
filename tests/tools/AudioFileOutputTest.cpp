/*
 * Writes one signal in each listed output format, reads the file back and compares it sample by
 * sample. The signal overshoots full scale once on each side, so the same comparison shows whether
 * a format clamps such peaks or keeps them. The file must still be absent after write and appear
 * with commit.
 */
#include "AudioFileOutput.h"
#include "TestAudioFiles.h"

#include <gtest/gtest.h>

namespace
{
// Half a second of a quiet tone with one sample on each side above full scale.
juce::AudioBuffer<float> toneWithOvershoot()
{
    juce::AudioBuffer<float> buffer (2, 24000);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, 0.25f * std::sin ((float) i * 0.03f));
        buffer.setSample (1, i, -0.25f * std::sin ((float) i * 0.03f));
    }
    // One overshoot is positive and one negative, at different places, so both ends of the clamp
    // are tested and swapped channels would show.
    buffer.setSample (0, 1000, 1.5f);
    buffer.setSample (1, 2000, -2.0f);
    return buffer;
}
} // namespace

TEST (AudioFileOutput, WritesEveryFormatAndOnlyFloatKeepsWhatLiesAboveFullScale)
{
    struct Case
    {
        render::OutputFormat format;
        const char* formatName;
        unsigned int bits;
        float tolerance;
    };
    // A 16-bit step is about 3.1e-5 and a 24-bit step about 1.2e-7, so the tolerances allow a few
    // steps of rounding; float must match exactly.
    const Case cases[] = {
        { render::OutputFormat::wav16, "WAV file", 16, 1.0e-4f },  { render::OutputFormat::wav24, "WAV file", 24, 1.0e-6f },
        { render::OutputFormat::wav32f, "WAV file", 32, 0.0f },    { render::OutputFormat::flac16, "FLAC file", 16, 1.0e-4f },
        { render::OutputFormat::flac24, "FLAC file", 24, 1.0e-6f },
    };

    const auto input = toneWithOvershoot();
    const juce::TemporaryFile folder;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (render::nameOf (c.format));
        const auto target = folder.getFile().getChildFile (render::nameOf (c.format) + render::fileExtensionOf (c.format));

        auto created = render::AudioFileOutput::create (target, c.format, 48000.0);
        ASSERT_TRUE (std::holds_alternative<std::unique_ptr<render::AudioFileOutput>> (created));
        // The output stays alive inside created while the file is read, so commit alone must leave
        // the file complete.
        auto& output = *std::get<std::unique_ptr<render::AudioFileOutput>> (created);
        ASSERT_TRUE (output.write (input, input.getNumSamples()));
        EXPECT_FALSE (target.exists()) << "the file shows before it is complete";
        juce::String error;
        ASSERT_TRUE (output.commit (error)) << error;

        const auto written = testwav::read (target);
        ASSERT_EQ (written.samples.getNumChannels(), 2);
        EXPECT_EQ (written.formatName, c.formatName);
        EXPECT_EQ (written.bitsPerSample, c.bits);
        EXPECT_EQ (written.floatingPoint, render::keepsPeaksAboveFullScale (c.format));
        EXPECT_EQ (written.sampleRate, 48000.0);
        ASSERT_EQ (written.samples.getNumSamples(), input.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // For the fixed-point formats 1.5 is expected back as 1.0 and -2.0 as -1.0.
                const float wanted = render::keepsPeaksAboveFullScale (c.format) ? input.getSample (channel, i)
                                                                                 : juce::jlimit (-1.0f, 1.0f, input.getSample (channel, i));
                ASSERT_NEAR (written.samples.getSample (channel, i), wanted, c.tolerance) << channel << ", " << i;
            }
    }
    folder.getFile().deleteRecursively();
}
