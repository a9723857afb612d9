#include "HighBandPeaks.h"
#include "IsolatedEvents.h"
#include "SoundRig.h"

#include "shell/DRPresetBank.h"

#include <gtest/gtest.h>

// Each factory preset left playing on the click figure's sine, as drissel-sound-sweep presets
// plays it: its 1 ms peaks above 9 kHz stay below -60 dBFS. A preset whose grains play above the
// input's pitch under feedback climbs out of the sine's band by itself, and its own partials may
// reach higher; there no peak may be an isolated event, one the sound around it does not
// predict, more than 3 dB above the level around it.
namespace
{
constexpr double runOn = 0.05; // the filter run backwards meets the last millisecond measured
constexpr float clickLimitDecibels = -60.0f;

// What is heard, at what rate, from when to when, with a step added to the output at a time
// (to see that a click there is found) or none.
struct Listening
{
    double rate = 44100.0;
    double from = 1.25, to = 7.0;
    double stepSeconds = 0.0;
    float stepHeight = 0.0f;
};

struct SteadyReading
{
    sound::HighBandPeaks::Reading worst;
    sound::IsolatedEvent isolated;
};

SteadyReading listen (int preset, int seed, Listening how = {})
{
    sound::Rig rig (512, how.rate, seed);
    rig.choose (preset);
    sound::HighBandPeaks peaks (how.rate, how.from, how.to);
    const auto stepAt = (juce::int64) std::llround (how.stepSeconds * how.rate);
    juce::int64 frame = 0;
    juce::AudioBuffer<float> stepped;

    rig.run (
        how.to + runOn, [rate = how.rate] (juce::int64 f) { return sound::clickFigureSine (f, rate); },
        [&] (const auto&, const juce::AudioBuffer<float>& output)
        {
            stepped.makeCopyOf (output);
            for (int i = 0; i < stepped.getNumSamples(); ++i)
                if (how.stepHeight != 0.0f && frame + i >= stepAt)
                    for (int channel = 0; channel < 2; ++channel)
                        stepped.addSample (channel, i, how.stepHeight);
            frame += output.getNumSamples();
            peaks.add (stepped);
        });

    SteadyReading reading { peaks.read (clickLimitDecibels),
                            sound::mostIsolatedEvent (peaks.highBand(), clickLimitDecibels) };
    std::printf (
        "%-12s %6.0f Hz seed %3d%s: worst %.1f dBFS at %.3f s; most isolated peak %.1f dBFS at %.3f s, unpredicted %.1f "
        "against %.1f around, %+.1f dB\n",
        presetBank[preset].name, how.rate, seed, how.stepHeight != 0.0f ? " with a step" : "",
        (double) reading.worst.worstDecibels, reading.worst.worstSeconds, (double) reading.isolated.peakDecibels,
        reading.isolated.seconds, (double) reading.isolated.unpredictedDecibels,
        (double) reading.isolated.aroundDecibels, (double) reading.isolated.marginDecibels);
    return reading;
}

std::string presetTestName (const ::testing::TestParamInfo<int>& info)
{
    return juce::String (presetBank[info.param].name).removeCharacters (" ").toStdString();
}

int presetNamed (const char* name)
{
    for (int i = 0; i < numPresets; ++i)
        if (juce::String (presetBank[i].name) == name)
            return i;
    return -1;
}

class PresetSteadySound : public ::testing::TestWithParam<int>
{};
} // namespace

// Seeds in which drissel-sound-sweep found the presets' nearest approaches at 44.1 kHz: "Major
// Bloom"'s loudest burst of partials (seed 4, -55.9 dBFS), its and "Minor Haze"'s most isolated
// peaks (seeds 69 and 54, 1.6 and 2.0 dB below the limit).
TEST_P (PresetSteadySound, HasNoIsolatedClick)
{
    // The presets whose own partials pass -60 dBFS on the sine (drissel-sound-sweep presets, at
    // every rate). "Spray" and "Glitch" pitch up under feedback too, but their partials stay far
    // below (-86 and -105 dBFS steady), and so must their peaks: an onset there is heard alone.
    const juce::StringArray partialsPassTheLimit { "Shimmer", "Major Bloom", "Minor Haze", "Fifths", "Sparkle" };
    const bool makesPartialsOfItsOwn = partialsPassTheLimit.contains (presetBank[GetParam()].name);

    for (const int seed : { 4, 54, 69 })
    {
        const auto reading = listen (GetParam(), seed);
        if (makesPartialsOfItsOwn)
            EXPECT_TRUE (reading.worst.worstDecibels <= clickLimitDecibels
                         || reading.isolated.marginDecibels <= sound::isolatedEventLimitDecibels)
                << "seed " << seed;
        else
            EXPECT_LE (reading.worst.worstDecibels, clickLimitDecibels) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPreset, PresetSteadySound, ::testing::Range (0, numPresets), presetTestName);

// The measure itself: a step in the output, the size a grain makes that plays across the seam
// of the capture, stands out of the feedback ladders of partials and of the bursts they replay.
TEST (PresetSteadySound, AStepAddedToTheirSoundIsAnIsolatedClick)
{
    for (const char* name : { "Shimmer", "Fifths", "Sparkle", "Minor Haze", "Major Bloom" })
    {
        const int preset = presetNamed (name);
        ASSERT_GE (preset, 0) << name;
        const double at = 3.0004;
        const auto reading = listen (preset, 4, { 44100.0, 1.25, 7.0, at, 0.01f });
        EXPECT_GT (reading.isolated.marginDecibels, sound::isolatedEventLimitDecibels) << name;
        EXPECT_NEAR (reading.isolated.seconds, at, 0.002) << name;
    }
}

// A pass of the no-attack window starts at full level within its edge fade, and two octaves up
// at 192 kHz a fade of 512 samples passed in 0.7 ms: "Spray"'s onsets came through above 9 kHz
// (-58.2 dBFS here, in 8 seeds of 100), where at 48 kHz the same fade lasts 2.7 ms. The edge
// fades last as long at every rate.
TEST (PresetSteadySound, SprayAt192kHzHasNoSharperOnsetsThanAt48kHz)
{
    const auto reading = listen (presetNamed ("Spray"), 83, { 192000.0, 5.75, 6.25 });
    EXPECT_LE (reading.worst.worstDecibels, clickLimitDecibels);
}
