#include "SoundRig.h"

#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

// Under full feedback the grains and their recorded copies can add up in phase: full-scale
// noise must still come out below +12 dBFS at any setting. The cells are the loudest of the
// whole grid (drissel-sound-sweep peaks measures all 192), among them the worst found.
namespace
{
struct PeakCase
{
    int shape;
    float grains, sizeMs, space;
};

class FullFeedbackPeaks : public ::testing::TestWithParam<PeakCase> {};
} // namespace

TEST_P (FullFeedbackPeaks, StayBelowTwelveDecibelsAboveFullScale)
{
    const auto param = GetParam();
    sound::Rig rig (512, 48000.0, 1);
    rig.set (ParameterIDs::mix, 1.0f);
    rig.set (ParameterIDs::feedback, 1.0f);
    rig.set (ParameterIDs::shape, (float) param.shape);
    rig.set (ParameterIDs::grainCount, param.grains);
    rig.set (ParameterIDs::size, param.sizeMs);
    rig.set (ParameterIDs::space, param.space);

    juce::Random noise (1);
    const auto signal = [&noise] (juce::int64)
    {
        const float left = 2.0f * noise.nextFloat() - 1.0f;
        return std::pair { left, 2.0f * noise.nextFloat() - 1.0f };
    };

    float peak = 0.0f;
    rig.run (8.0, signal, [&peak] (const auto&, const juce::AudioBuffer<float>& output)
    {
        peak = juce::jmax (peak, output.getMagnitude (0, output.getNumSamples()));
    });

    std::printf ("Shape %d, %2.0f grains, Size %4.0f ms, Space %.0f: peak %+.1f dBFS\n", param.shape, (double) param.grains,
                 (double) param.sizeMs, (double) param.space, (double) sound::decibels (peak));
    EXPECT_LE (sound::decibels (peak), 12.0f);
}

INSTANTIATE_TEST_SUITE_P (LoudestCells, FullFeedbackPeaks,
                          ::testing::Values (PeakCase { 1, 2.0f, 1000.0f, 1.0f }, PeakCase { 1, 1.0f, 1000.0f, 1.0f },
                                             PeakCase { 1, 4.0f, 250.0f, 0.0f }, PeakCase { 3, 2.0f, 1000.0f, 1.0f },
                                             PeakCase { 0, 64.0f, 30.0f, 1.0f }),
                          [] (const auto& info)
                          {
                              return "Shape" + std::to_string (info.param.shape) + "Grains" + std::to_string ((int) info.param.grains)
                                   + "Size" + std::to_string ((int) info.param.sizeMs) + "Space" + std::to_string ((int) info.param.space);
                          });
