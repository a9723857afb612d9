#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

namespace
{
struct LoudnessCase
{
    int grains;
    float space, mix;
    float lowestDecibels, highestDecibels; // wet RMS against input RMS
};

class WetLevel : public ::testing::TestWithParam<LoudnessCase> {};
} // namespace

// At Mix 1 the effect is about as loud as what comes in, however many grains play: music at
// -6 dBFS peaks must come out within a few dB of its own RMS, and never above full scale.
TEST_P (WetLevel, StaysNearTheInputLevelForEveryGrainCount)
{
    const auto param = GetParam();
    sound::Rig rig (512);
    const sound::Music music (rig.rate);
    const auto play = [&music] (juce::int64 frame) { return std::pair { music.left (frame), music.right (frame) }; };

    rig.set (ParameterIDs::mix, param.mix);
    rig.set (ParameterIDs::space, param.space);
    rig.set (ParameterIDs::grainCount, (float) param.grains);
    rig.run (2.0, play);

    double inputEnergy = 0.0, outputEnergy = 0.0;
    float outputPeak = 0.0f;
    rig.run (4.0, play, [&] (const auto& input, const auto& output)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                inputEnergy += juce::square ((double) input.getSample (channel, i));
                outputEnergy += juce::square ((double) output.getSample (channel, i));
            }
        }
        outputPeak = juce::jmax (outputPeak, output.getMagnitude (0, output.getNumSamples()));
    });

    const float level = sound::decibels (std::sqrt (outputEnergy / inputEnergy));
    std::printf ("%2d grains, Space %.1f, Mix %.1f: output %+.1f dB against the input, peak %+.1f dBFS\n",
                 param.grains, (double) param.space, (double) param.mix, (double) level, (double) sound::decibels (outputPeak));

    EXPECT_GE (level, param.lowestDecibels);
    EXPECT_LE (level, param.highestDecibels);
    EXPECT_LT (outputPeak, 1.0f);
}

// Space 0 and Mix 1 show the grains alone. Space 1 adds the reverb's long tail, several dB
// of its own, still without clipping. The last case is the defaults, where Mix 0.2 must not
// make the music louder than it was.
INSTANTIATE_TEST_SUITE_P (Music, WetLevel,
                          ::testing::Values (LoudnessCase { 1, 0.0f, 1.0f, -12.0f, 3.0f }, LoudnessCase { 3, 0.0f, 1.0f, -9.0f, 3.0f },
                                             LoudnessCase { 4, 0.0f, 1.0f, -3.0f, 3.0f }, LoudnessCase { 8, 0.0f, 1.0f, -3.0f, 3.0f },
                                             LoudnessCase { 16, 0.0f, 1.0f, -3.0f, 3.0f }, LoudnessCase { 32, 0.0f, 1.0f, -3.0f, 3.0f },
                                             LoudnessCase { 64, 0.0f, 1.0f, -3.0f, 3.0f }, LoudnessCase { 64, 1.0f, 1.0f, -3.0f, 9.0f },
                                             LoudnessCase { 64, 0.2f, 0.2f, -3.0f, 1.0f }),
                          [] (const auto& info)
                          {
                              return std::to_string (info.param.grains) + "GrainsSpace" + std::to_string (juce::roundToInt (info.param.space * 10))
                                   + "Mix" + std::to_string (juce::roundToInt (info.param.mix * 10));
                          });
