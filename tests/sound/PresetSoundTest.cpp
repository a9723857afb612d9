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
// How far above the sound around it a switch may reach: random grains heard for a tenth of a
// second against almost two seconds.
constexpr float aroundMargin = 3.0f;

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
    float excessDecibels = -200.0f; // the worst click after a switch above what it may reach
    float worstDecibels = -200.0f;
    float aroundDecibels = -200.0f;
    int from = 0, to = 0;
    float loudestDecibels = -200.0f; // the worst click after any switch
};

// A switch's own sound: the first tenth of a second after it, when the new values arrive and
// their glides run; around it, the second before (the old preset) and the rest of the second
// after (the new one playing what the old one left in the capture).
constexpr double switchSeconds = 0.1, settledSeconds = 0.9;

// Chooses each program of the sequence in turn while the sine plays, one meter listening all
// along. A switch may not click above -60 dBFS, nor above the sound around it: presets that
// pitch up, with feedback, lift the sine step by step above 9 kHz on their own (an octave up
// four times over is 7 kHz), and a preset that pitches up what the previous one fed back
// lifts it further. That is their sound and lasts; a click is heard at the switch alone.
SwitchReading listenWhileSwitching (int block, const std::vector<int>& sequence)
{
    sound::Rig rig (block);
    sound::ClickMeter meter (rig.rate, clickLimitDecibels);
    const auto listen = [&meter] (const auto&, const auto& output) { meter.measure (output); };

    rig.choose (sequence.front());
    rig.run (1.5, sine, listen);
    float before = meter.takeWorstDecibels();

    SwitchReading reading;
    for (size_t i = 1; i < sequence.size(); ++i)
    {
        rig.choose (sequence[i]);
        rig.run (switchSeconds, sine, listen);
        const float atSwitch = meter.takeWorstDecibels();
        rig.run (settledSeconds, sine, listen);
        const float after = meter.takeWorstDecibels();

        const float around = juce::jmax (before, after);
        const float allowed = juce::jmax (clickLimitDecibels, around + aroundMargin);
        if (atSwitch - allowed > reading.excessDecibels)
            reading = { atSwitch - allowed, atSwitch, around, sequence[i - 1], sequence[i], reading.loudestDecibels };
        reading.loudestDecibels = juce::jmax (reading.loudestDecibels, atSwitch);
        before = after;
    }
    return reading;
}

void expectNoClick (const SwitchReading& reading, int block)
{
    std::printf ("%4d-sample blocks: switching from %s to %s came nearest its limit, %.1f dBFS against %.1f dBFS "
                 "around it, %+.1f dB from the limit\n",
                 block, presetBank[reading.from].name, presetBank[reading.to].name, (double) reading.worstDecibels,
                 (double) reading.aroundDecibels, (double) reading.excessDecibels);
    EXPECT_LE (reading.excessDecibels, 0.0f) << "switching from " << presetBank[reading.from].name << " to "
                                             << presetBank[reading.to].name;
}
} // namespace

namespace
{
// The presets whose grains play at or below the input's pitch: on the sine they are free of
// energy above 9 kHz of their own, so a switch between them must stay below the limit itself.
bool playsAtOrBelowTheInput (const DRPreset& preset)
{
    const bool randomSteps = preset.pitchRand > 0.0f;
    return preset.pitch <= 0.0f && (! randomSteps || preset.pitchDirection == 1);
}

// A walk that takes every ordered pair of the given presets once: in a complete graph every
// preset has as many ways in as out, so one round trip covers them all (Hierholzer).
std::vector<int> everySwitchOnce (const std::vector<int>& presets)
{
    std::vector<std::vector<int>> unused (presets.size());
    for (size_t from = 0; from < presets.size(); ++from)
        for (size_t to = presets.size(); to-- > 0;)
            if (to != from)
                unused[from].push_back ((int) to);

    std::vector<int> stack { 0 }, walk;
    while (! stack.empty())
    {
        auto& exits = unused[(size_t) stack.back()];
        if (exits.empty())
        {
            walk.push_back (presets[(size_t) stack.back()]);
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

std::vector<int> presetsWhere (bool (*holds) (const DRPreset&))
{
    std::vector<int> chosen;
    for (int i = 0; i < numPresets; ++i)
        if (holds (presetBank[i]))
            chosen.push_back (i);
    return chosen;
}
} // namespace

// Every such preset chosen after every other, in blocks of several lengths.
TEST (PresetSwitch, NoClickBetweenPresetsAtOrBelowTheInputsPitch)
{
    const auto presets = presetsWhere (playsAtOrBelowTheInput);
    ASSERT_GE (presets.size(), 8u);
    const auto sequence = everySwitchOnce (presets);
    ASSERT_EQ (sequence.size(), presets.size() * (presets.size() - 1) + 1);
    for (const int block : { 64, 512 })
    {
        const auto reading = listenWhileSwitching (block, sequence);
        expectNoClick (reading, block);
        EXPECT_LE (reading.loudestDecibels, clickLimitDecibels) << block << "-sample blocks";
    }
}

// Every preset after every other, and stepping down the menu and back at other block lengths:
// presets that pitch up with feedback leave the capture and the room bright, and a preset with a
// much higher Mix would play the old grains and room louder than they ever were.
TEST (PresetSwitch, NoClickFromAnyPresetToAnyOther)
{
    std::vector<int> all;
    for (int i = 0; i < numPresets; ++i)
        all.push_back (i);
    expectNoClick (listenWhileSwitching (512, everySwitchOnce (all)), 512);

    std::vector<int> stepping = all;
    for (int i = numPresets - 2; i >= 0; --i)
        stepping.push_back (i);
    for (const int block : { 31, 4096 })
        expectNoClick (listenWhileSwitching (block, stepping), block);
}
