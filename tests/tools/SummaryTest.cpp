/*
 * Checks the text that describes a finished render: the level figures, the one-line summary and
 * the warning about samples above full scale. reportOf builds a report from a few samples, and the
 * tests pass it to the render functions and compare the wording, so a changed phrase or rounding
 * there shows up here.
 */
#include "Summary.h"

#include <gtest/gtest.h>

namespace
{
// Puts each sample on the left and its negative on the right, so both sides have the same peak and
// RMS. The length is set to 2.5 s whatever the number of samples.
render::RenderReport reportOf (render::OutputFormat format, std::initializer_list<float> samples)
{
    juce::AudioBuffer<float> buffer (2, (int) samples.size());
    int i = 0;
    for (float sample : samples)
    {
        buffer.setSample (0, i, sample);
        buffer.setSample (1, i++, -sample);
    }

    render::RenderReport report;
    report.output = juce::File ("/renders/out.wav");
    report.seconds = 2.5;
    report.sampleRate = 44100.0;
    report.format = format;
    report.seed = 42;
    report.levels.add (buffer, buffer.getNumSamples());
    return report;
}
} // namespace

TEST (Summary, LevelsReadAsOnAMeter)
{
    // Halving gives 20 * log10 (0.5) = -6.02, shown with one decimal. 0.9999 lies about 0.0009 dB
    // below full scale and must read 0.0 without a minus sign.
    const std::pair<float, const char*> cases[] = {
        { 1.0f, "0.0 dBFS" }, { 0.5f, "-6.0 dBFS" }, { 2.0f, "+6.0 dBFS" }, { 0.0f, "-inf dBFS" }, { 0.9999f, "0.0 dBFS" },
    };
    for (const auto& [gain, text] : cases)
        EXPECT_EQ (render::dbfsText (gain), text) << gain;
}

TEST (Summary, PeakAndRmsCoverBothChannels)
{
    // The squares on each side sum to 3 * 0.25 + 1 = 1.75 over four samples. A sample at exactly
    // 1.0 does not count as above full scale.
    const auto report = reportOf (render::OutputFormat::wav24, { 0.5f, -0.5f, 0.5f, -1.0f });
    EXPECT_FLOAT_EQ (report.levels.peak(), 1.0f);
    EXPECT_FLOAT_EQ (report.levels.rms(), std::sqrt (1.75f / 4.0f));
    EXPECT_EQ (report.levels.samplesAboveFullScale(), 0);
}

TEST (Summary, SaysWhetherTheFileClippedAndWarnsAboveFullScale)
{
    struct Case
    {
        render::OutputFormat format;
        float peak;
        const char* lineEnds;
        const char* warningContains; // nullptr: no warning
    };
    const Case cases[] = {
        { render::OutputFormat::wav24, 0.5f, "-6.0 dBFS, RMS -9.0 dBFS, not clipped, seed 42", nullptr },
        { render::OutputFormat::wav32f, 1.0f, "0.0 dBFS, RMS -3.0 dBFS, not clipped, seed 42", nullptr },
        { render::OutputFormat::wav16, 1.5f, "+3.5 dBFS, RMS +0.5 dBFS, CLIPPED, seed 42",
          "out.wav peaks at +3.5 dBFS; 2 samples above full scale were clipped in the 16-bit WAV. --format wav32f keeps them" },
        { render::OutputFormat::flac24, 1.5f, "CLIPPED, seed 42", "clipped in the 24-bit FLAC" },
        { render::OutputFormat::wav32f, 1.5f, "+3.5 dBFS, RMS +0.5 dBFS, above full scale, not clipped, seed 42",
          "the 32-bit float WAV keeps it" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (render::nameOf (c.format) + " " + juce::String (c.peak));
        // With one sample and one zero per side, the RMS is the peak divided by the square root of
        // 2: 1.5 gives 1.06, or +0.5 dBFS. Both sides reach 1.5 in magnitude, hence the 2 samples
        // in the warning.
        const auto report = reportOf (c.format, { c.peak, 0.0f });
        const auto line = render::summaryLine (report);
        EXPECT_TRUE (line.startsWith (juce::File ("/renders/out.wav").getFullPathName() + ": 2.5 s, 44100 Hz, "
                                      + render::describe (c.format) + ", peak "))
            << line;
        EXPECT_TRUE (line.endsWith (c.lineEnds)) << line;

        const auto warning = render::overFullScaleWarning (report);
        ASSERT_EQ (warning.has_value(), c.warningContains != nullptr);
        if (warning)
        {
            EXPECT_TRUE (warning->contains (c.warningContains)) << *warning;
        }
    }
}

TEST (Summary, LengthsReadToTheMillisecond)
{
    // Lengths round to three decimals and drop trailing zeros: 6.259546 becomes 6.260, then 6.26.
    const std::pair<double, const char*> cases[] = {
        { 6.259546, "6.26 s" }, { 2.5, "2.5 s" }, { 8.0, "8 s" }, { 0.0004, "0 s" }, { 10.0015, "10.002 s" },
    };
    for (const auto& [seconds, text] : cases)
    {
        auto report = reportOf (render::OutputFormat::wav24, { 0.5f });
        report.seconds = seconds;
        EXPECT_TRUE (render::summaryLine (report).startsWith (juce::String ("/renders/out.wav: ") + text + ", 44100 Hz"))
            << render::summaryLine (report);
    }
}
