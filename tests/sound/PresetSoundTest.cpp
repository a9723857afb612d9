#include "SoundRig.h"

#include "DemoPhrase.h"
#include "LoudnessMeter.h"

#include "shell/DRPresetBank.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

// The factory presets as a musician meets them: stepping through the host's menu must not jump
// in level, and choosing one while the music plays must not click.
namespace
{
constexpr double phraseSeconds = 8.0, tailSeconds = 2.0;
constexpr float defaultMix = 0.2f;
constexpr double largestLevelStep = 3.0; // LU against "Default"
constexpr float clickLimitDecibels = -60.0f;

std::string presetTestName (const ::testing::TestParamInfo<int>& info)
{
    return juce::String (presetBank[info.param].name).removeCharacters (" ").toStdString();
}

// Integrated loudness of the demo phrase and its tail through a preset, Mix replaced if given.
double loudnessOf (int preset, std::optional<float> mix)
{
    sound::Rig rig (512);
    rig.choose (preset);
    if (mix)
        rig.set (ParameterIDs::mix, *mix);

    const auto phrase = render::makeDemoPhrase (rig.rate, phraseSeconds);
    const auto play = [&phrase] (juce::int64 frame)
    {
        if (frame >= phrase.getNumSamples())
            return std::pair { 0.0f, 0.0f };
        return std::pair { phrase.getSample (0, (int) frame), phrase.getSample (1, (int) frame) };
    };

    render::LoudnessMeter meter (rig.rate);
    rig.run (phraseSeconds + tailSeconds, play, [&meter] (const auto&, const auto& output) { meter.add (output, output.getNumSamples()); });
    return meter.integratedLufs();
}

class PresetLevel : public ::testing::TestWithParam<int> {};
} // namespace

// At the preset's own Mix, as the menu plays it, and with Mix at its default, where the
// effect's own level shows less diluted by the dry signal than one would think.
TEST_P (PresetLevel, StaysWithinThreeDecibelsOfDefault)
{
    const int preset = GetParam();
    const double reference = loudnessOf (0, std::nullopt);
    const double own = loudnessOf (preset, std::nullopt);
    const double atDefaultMix = loudnessOf (preset, defaultMix);

    std::printf ("%-12s %6.1f LUFS (%+.1f LU against Default), at Mix 20%% %6.1f LUFS (%+.1f LU)\n", presetBank[preset].name,
                 own, own - reference, atDefaultMix, atDefaultMix - reference);
    EXPECT_NEAR (own, reference, largestLevelStep);
    EXPECT_NEAR (atDefaultMix, reference, largestLevelStep);
}

INSTANTIATE_TEST_SUITE_P (EveryPreset, PresetLevel, ::testing::Range (0, numPresets), presetTestName);

namespace
{
// -12 dBFS at 441.5 Hz, far below 9 kHz (the highest preset lifts it two octaves), with the
// step at the capture's write head that no grain may play across.
std::pair<float, float> sine (juce::int64 frame)
{
    const float value = sound::Sine { 441.5, 0.25f } (frame, 48000.0);
    return { value, value };
}

struct SwitchReading
{
    float worstDecibels = -200.0f;
    int from = 0, to = 0;
};

// Chooses each program of the sequence in turn while the sine plays, listening for a second
// after every choice; returns the worst click and the switch it followed.
SwitchReading listenWhileSwitching (int block, const std::vector<int>& sequence)
{
    sound::Rig rig (block);
    rig.choose (sequence.front());
    rig.run (1.5, sine);

    SwitchReading reading;
    for (size_t i = 1; i < sequence.size(); ++i)
    {
        sound::ClickMeter meter (rig.rate, clickLimitDecibels);
        rig.choose (sequence[i]);
        rig.run (1.0, sine, [&meter] (const auto&, const auto& output) { meter.measure (output); });
        if (meter.worstDecibels() > reading.worstDecibels)
            reading = { meter.worstDecibels(), sequence[i - 1], sequence[i] };
    }
    return reading;
}

void expectNoClick (const SwitchReading& reading, int block)
{
    std::printf ("%4d-sample blocks: worst click %.1f dBFS, switching from %s to %s\n", block, (double) reading.worstDecibels,
                 presetBank[reading.from].name, presetBank[reading.to].name);
    EXPECT_LE (reading.worstDecibels, clickLimitDecibels)
        << "switching from " << presetBank[reading.from].name << " to " << presetBank[reading.to].name;
}
} // namespace

// A walk through the bank that takes every ordered pair of presets once: in a complete graph
// every preset has as many ways in as out, so one round trip covers them all (Hierholzer).
namespace
{
std::vector<int> everySwitchOnce()
{
    std::vector<std::vector<int>> unused ((size_t) numPresets);
    for (int from = 0; from < numPresets; ++from)
        for (int to = numPresets - 1; to >= 0; --to)
            if (to != from)
                unused[(size_t) from].push_back (to);

    std::vector<int> stack { 0 }, walk;
    while (! stack.empty())
    {
        auto& exits = unused[(size_t) stack.back()];
        if (exits.empty())
        {
            walk.push_back (stack.back());
            stack.pop_back();
        }
        else
        {
            stack.push_back (exits.back());
            exits.pop_back();
        }
    }
    return { walk.rbegin(), walk.rend() };
}
} // namespace

// Every preset chosen after every other.
TEST (PresetSwitch, NoClickFromAnyPresetToAnyOther)
{
    const auto sequence = everySwitchOnce();
    ASSERT_EQ (sequence.size(), (size_t) (numPresets * (numPresets - 1) + 1));
    expectNoClick (listenWhileSwitching (512, sequence), 512);
}

// Stepping down the menu and back up, in blocks of other lengths.
TEST (PresetSwitch, NoClickSteppingThroughTheMenuAtAnyBlockLength)
{
    std::vector<int> sequence;
    for (int i = 0; i < numPresets; ++i)
        sequence.push_back (i);
    for (int i = numPresets - 2; i >= 0; --i)
        sequence.push_back (i);

    for (const int block : { 31, 64, 4096 })
        expectNoClick (listenWhileSwitching (block, sequence), block);
}
