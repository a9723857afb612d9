#include "HighBandPeaks.h"
#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

// Grains that once played a step of the capture, each pinned by the seed and settings with
// which drissel-sound-sweep found it, at the rate it was found at; the figure is the click
// figure of the sound reports, measured a quarter second either side of where it was heard.
namespace
{
struct ClickCase
{
    double rate;
    float sizeMs;
    int seed;
    double eventSeconds;
    // The pitch grid's settings, where the case has them: Pitch Rand 1 in octaves, each grain at
    // a step of its own.
    bool randomOctaves = false;
    int direction = 0; // the "Pitch Direction" choice: 0 both, 1 down, 2 up
    // Every grain at this many semitones (in octaves), in this shape; -1 leaves the default.
    float semitones = 0.0f;
    int shape = -1;
};

sound::HighBandPeaks::Reading listen (const ClickCase& param)
{
    sound::Rig rig (512, param.rate, param.seed);
    rig.set (ParameterIDs::mix, 1.0f);
    rig.set (ParameterIDs::space, 0.0f);
    rig.set (ParameterIDs::feedback, 0.0f);
    rig.set (ParameterIDs::grainCount, 8.0f);
    rig.set (ParameterIDs::size, param.sizeMs);
    if (param.semitones != 0.0f)
    {
        rig.set (ParameterIDs::pitchMode, 1.0f);
        rig.set (ParameterIDs::pitch, param.semitones / 24.0f);
    }
    if (param.shape >= 0)
        rig.set (ParameterIDs::shape, (float) param.shape);
    if (param.randomOctaves)
    {
        rig.set (ParameterIDs::pitchMode, 1.0f);
        rig.set (ParameterIDs::pitchRand, 1.0f);
        rig.set (ParameterIDs::pitchDirection, (float) param.direction);
    }

    sound::HighBandPeaks peaks (param.rate, param.eventSeconds - 0.25, param.eventSeconds + 0.25);
    rig.run (param.eventSeconds + 0.3, [rate = param.rate] (juce::int64 frame) { return sound::clickFigureSine (frame, rate); },
             [&peaks] (const auto&, const auto& output) { peaks.add (output); });

    const auto reading = peaks.read();
    std::printf ("%6.0f Hz, Size %4.0f ms, seed %3d: worst %.1f dBFS at %.4f s\n", param.rate, (double) param.sizeMs,
                 param.seed, (double) reading.worstDecibels, reading.worstSeconds);
    return reading;
}

std::string nameOf (const ClickCase& param)
{
    return std::to_string ((int) param.rate) + "Hz" + std::to_string ((int) param.sizeMs) + "msSeed" + std::to_string (param.seed);
}

class CaptureWrap : public ::testing::TestWithParam<ClickCase> {};
class RegroupedGrain : public ::testing::TestWithParam<ClickCase> {};
class PitchedUpGrain : public ::testing::TestWithParam<ClickCase> {};
} // namespace

// Where the one-second recording wraps, the write head sits near the capture's end while the
// pass it is about to write runs on into the indices from 0. A grain looping there must be
// muted before the writer reaches it, or it plays the step between the newest and the oldest
// audio. The rarer the higher the rate (one seed in 300 at 96 kHz, none in 400 at 192 kHz,
// where the writer's reach is a smaller share of the capture); NearWriteHead pins the reach
// itself at any rate.
TEST_P (CaptureWrap, MutesGrainsAtTheCapturesStartBeforeTheWriterReachesThem)
{
    EXPECT_LE (listen (GetParam()).worstDecibels, -60.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, CaptureWrap,
                          ::testing::Values (ClickCase { 44100.0, 60.0f, 40, 8.0109 }, ClickCase { 44100.0, 30.0f, 54, 2.0104 },
                                             ClickCase { 48000.0, 30.0f, 20, 6.0082 }, ClickCase { 88200.0, 30.0f, 73, 5.0074 },
                                             ClickCase { 96000.0, 30.0f, 206, 9.0048 }, ClickCase { 96000.0, 45.0f, 304, 7.0048 }),
                          [] (const auto& info) { return nameOf (info.param); });

// A grain that takes a higher ratio at the end of a pass reads further in the next period than
// the gate was set for: the gate must follow its new reach before it plays on, or it plays
// into the writer (at ratio 4 the read position closes on it by three samples per sample).
TEST_P (RegroupedGrain, IsMutedForItsNewReach)
{
    EXPECT_LE (listen (GetParam()).worstDecibels, -60.0f);
}

INSTANTIATE_TEST_SUITE_P (RandomOctaves, RegroupedGrain,
                          ::testing::Values (ClickCase { 48000.0, 250.0f, 5, 2.2164, true, 0 },
                                             ClickCase { 48000.0, 250.0f, 10, 9.5458, true, 2 }),
                          [] (const auto& info) { return nameOf (info.param) + (info.param.direction == 2 ? "Up" : "Both"); });

// A grain two octaves up plays its pass's edge fades in a quarter of their samples, and at
// 192 kHz those are a quarter of the time they are at 48 kHz: the corners of straight fades came
// through above 9 kHz (-49.0 dBFS for the no-attack window, -52.1 for the rectangle). The edges
// leave and reach full level with no slope, and the fades last as long at every rate.
TEST_P (PitchedUpGrain, HasNoKinksAtItsPassEdges)
{
    EXPECT_LE (listen (GetParam()).worstDecibels, -60.0f);
}

INSTANTIATE_TEST_SUITE_P (TwoOctavesUpAt192kHz, PitchedUpGrain,
                          ::testing::Values (ClickCase { 192000.0, 30.0f, 8, 5.6591, false, 0, 24.0f, 1 },
                                             ClickCase { 192000.0, 30.0f, 1, 7.0651, false, 0, 24.0f, 0 }),
                          [] (const auto& info) { return nameOf (info.param) + (info.param.shape == 0 ? "Rectangle" : "NoAttack"); });
