#include "HighBandPeaks.h"
#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cmath>

// Where the one-second recording wraps, the write head sits near the capture's end while the
// pass it is about to write runs on into the indices from 0. A grain looping there must be
// muted before the writer reaches it, or it plays the step between the newest and the oldest
// audio. Each case is a seed and Size with which a grain played that step, at its rate; the
// figure is the click figure of the sound reports, measured around the event.
namespace
{
struct WrapCase
{
    double rate;
    float sizeMs;
    int seed;
    double eventSeconds; // where the step was heard
};

class CaptureWrap : public ::testing::TestWithParam<WrapCase> {};

sound::Rig::Signal sine (double rate)
{
    // 441.5 Hz at -12 dBFS, with a 20 ms raised-cosine fade-in: half a cycle off after one
    // second, so old and new audio of the capture meet with a step.
    return [rate] (juce::int64 frame)
    {
        const double t = (double) frame / rate;
        const double fade = t < 0.02 ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * t / 0.02) : 1.0;
        const auto value = (float) (std::pow (10.0, -12.0 / 20.0) * fade * std::sin (juce::MathConstants<double>::twoPi * 441.5 * t));
        return std::pair { value, value };
    };
}
} // namespace

TEST_P (CaptureWrap, MutesGrainsAtTheCapturesStartBeforeTheWriterReachesThem)
{
    const auto param = GetParam();
    sound::Rig rig (512, param.rate, param.seed);
    rig.set (ParameterIDs::mix, 1.0f);
    rig.set (ParameterIDs::space, 0.0f);
    rig.set (ParameterIDs::feedback, 0.0f);
    rig.set (ParameterIDs::grainCount, 8.0f);
    rig.set (ParameterIDs::size, param.sizeMs);

    const double from = param.eventSeconds - 0.25;
    sound::HighBandPeaks peaks (param.rate, from);
    rig.run (param.eventSeconds + 0.25, sine (param.rate), [&peaks] (const auto&, const auto& output) { peaks.add (output); });

    const auto reading = peaks.read();
    std::printf ("%6.0f Hz, Size %3.0f ms, seed %3d: worst %.1f dBFS at %.4f s\n", param.rate, (double) param.sizeMs,
                 param.seed, (double) reading.worstDecibels, reading.worstSeconds);
    EXPECT_LE (reading.worstDecibels, -60.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, CaptureWrap,
                          ::testing::Values (WrapCase { 44100.0, 60.0f, 40, 8.0109 }, WrapCase { 44100.0, 30.0f, 54, 2.0104 },
                                             WrapCase { 48000.0, 30.0f, 20, 6.0082 }, WrapCase { 88200.0, 30.0f, 73, 5.0074 }),
                          [] (const auto& info)
                          {
                              return std::to_string ((int) info.param.rate) + "Hz" + std::to_string ((int) info.param.sizeMs)
                                   + "ms" + "Seed" + std::to_string (info.param.seed);
                          });
