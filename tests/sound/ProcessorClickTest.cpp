#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

// A user hears a click as energy high above a smooth input. Every test here feeds a sine far
// below 9 kHz and asks that the output's worst 1 ms peak above 9 kHz stays at -60 dBFS or less.
namespace
{
constexpr float clickLimitDecibels = -60.0f;

sound::Rig::Signal sine (double frequency)
{
    // -12 dBFS; 441.5 Hz ends half a cycle off after the one-second capture, so the newest and
    // the oldest audio meet with a step at the write head, which no grain may play across.
    return [tone = sound::Sine { frequency, 0.25f }, rate = 48000.0] (juce::int64 frame)
    {
        const float value = tone (frame, rate);
        return std::pair { value, value };
    };
}

struct Reading
{
    float worstDecibels;
    double clicksPerSecond;
};

Reading listen (sound::Rig& rig, double seconds, const sound::Rig::Signal& signal)
{
    sound::ClickMeter meter (rig.rate, clickLimitDecibels);
    rig.run (seconds, signal, [&meter] (const auto&, const auto& output) { meter.measure (output); });
    return { meter.worstDecibels(), meter.clicksPerSecond() };
}

void setQuietGrains (sound::Rig& rig, float sizeMs, float feedback)
{
    rig.set (ParameterIDs::mix, 1.0f);
    rig.set (ParameterIDs::space, 0.0f);
    rig.set (ParameterIDs::feedback, feedback);
    rig.set (ParameterIDs::size, sizeMs);
}

class ShortGrains : public ::testing::TestWithParam<std::tuple<float, int>> {};
} // namespace

// Grains shorter than a few scheduling periods whose loop holds the write head, at every block
// length a host uses: the grains follow the engine's own sample count, so long blocks must not
// let a grain play across the head (before they did, a few times a second at 2048 samples).
TEST_P (ShortGrains, NeverPlayAcrossTheWriteHead)
{
    const auto [sizeMs, block] = GetParam();
    sound::Rig rig (block);
    setQuietGrains (rig, sizeMs, 0.0f);
    rig.set (ParameterIDs::grainCount, 8.0f);
    rig.run (1.5, sine (441.5));

    const auto reading = listen (rig, 6.0, sine (441.5));
    std::printf ("Size %4.0f ms, %4d-sample blocks: worst click %.1f dBFS, %.2f per second\n",
                 (double) sizeMs, block, (double) reading.worstDecibels, reading.clicksPerSecond);
    EXPECT_LE (reading.worstDecibels, clickLimitDecibels);
}

INSTANTIATE_TEST_SUITE_P (SizeAndBlockLength, ShortGrains,
                          ::testing::Combine (::testing::Values (30.0f, 45.0f, 60.0f, 85.0f, 100.0f, 150.0f, 250.0f, 1000.0f),
                                              ::testing::Values (32, 512, 1024, 2048, 4096)),
                          [] (const auto& info)
                          {
                              return std::to_string ((int) std::get<0> (info.param)) + "ms"
                                   + std::to_string (std::get<1> (info.param)) + "Samples";
                          });

// Lowering and raising "Grain Count" changes the feedback gain's divisor; the feedback copy
// is recorded and replayed, so any step in its gain is heard again and again.
TEST (GrainCountMoves, DoNotClickWithFeedback)
{
    sound::Rig rig (512);
    setQuietGrains (rig, 250.0f, 0.5f);
    rig.run (2.0, sine (440.0));

    sound::ClickMeter meter (rig.rate, clickLimitDecibels);
    const auto measure = [&meter] (const auto&, const auto& output) { meter.measure (output); };
    for (int move = 0; move < 3; ++move)
    {
        rig.set (ParameterIDs::grainCount, 1.0f);
        rig.run (0.6, sine (440.0), measure);
        rig.set (ParameterIDs::grainCount, 64.0f);
        rig.run (0.6, sine (440.0), measure);
    }

    std::printf ("Grain Count 64 -> 1 -> 64, Feedback 0.5: worst click %.1f dBFS, %.2f per second\n",
                 (double) meter.worstDecibels(), meter.clicksPerSecond());
    EXPECT_LE (meter.worstDecibels(), clickLimitDecibels);
}

namespace
{
struct SettingsCase
{
    float sizeMs;
    int block;
    float feedback;
    bool freeze;
};

class AnySettings : public ::testing::TestWithParam<SettingsCase> {};
} // namespace

// Every pair of the extremes of Size, block length, Feedback and Freeze, each with Grain
// Count moves, on the sine whose capture has a step at the write head.
TEST_P (AnySettings, NoClicksWhileGrainCountMoves)
{
    const auto param = GetParam();
    sound::Rig rig (param.block);
    setQuietGrains (rig, param.sizeMs, param.feedback);
    rig.run (1.5, sine (441.5));
    if (param.freeze)
        rig.set (ParameterIDs::freeze, 1.0f);

    sound::ClickMeter meter (rig.rate, clickLimitDecibels);
    const auto measure = [&meter] (const auto&, const auto& output) { meter.measure (output); };
    for (float grains : { 64.0f, 8.0f, 1.0f, 64.0f })
    {
        rig.set (ParameterIDs::grainCount, grains);
        rig.run (0.75, sine (441.5), measure);
    }

    std::printf ("Size %4.0f ms, %4d-sample blocks, Feedback %.1f, Freeze %s: worst click %.1f dBFS, %.2f per second\n",
                 (double) param.sizeMs, param.block, (double) param.feedback, param.freeze ? "on " : "off",
                 (double) meter.worstDecibels(), meter.clicksPerSecond());
    EXPECT_LE (meter.worstDecibels(), clickLimitDecibels);
}

INSTANTIATE_TEST_SUITE_P (PairsOfExtremes, AnySettings,
                          ::testing::Values (SettingsCase { 30.0f, 64, 0.5f, false }, SettingsCase { 30.0f, 1024, 0.0f, true },
                                             SettingsCase { 1000.0f, 64, 0.0f, true }, SettingsCase { 1000.0f, 1024, 0.5f, false },
                                             SettingsCase { 85.0f, 512, 0.5f, true }, SettingsCase { 250.0f, 256, 0.0f, false }),
                          [] (const auto& info)
                          {
                              return std::to_string ((int) info.param.sizeMs) + "ms" + std::to_string (info.param.block) + "Samples"
                                   + (info.param.feedback > 0.0f ? "Feedback" : "Dry") + (info.param.freeze ? "Frozen" : "Recording");
                          });
