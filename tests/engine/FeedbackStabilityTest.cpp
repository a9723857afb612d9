#include "EngineFixture.h"

namespace
{
struct FeedbackCase
{
    int shape;
    int grains;
};

class FullFeedback : public EngineFixture, public ::testing::WithParamInterface<FeedbackCase> {};
} // namespace

// Full-scale noise into full feedback for a minute of audio: neither the output nor what the
// capture records may run away or turn non-finite, whatever the shape and grain count.
TEST_P (FullFeedback, StaysBoundedForAMinuteOfNoise)
{
    const auto param = GetParam();
    prepare (48000.0, 512, 3);
    engine.feedback = 1.0f;
    engine.shape = param.shape;
    engine.grainCount = param.grains;

    float outputPeak = 0.0f, capturePeak = 0.0f;
    for (int block = 0; block < 60 * 48000 / 512; ++block)
    {
        fillNoise (buffer, 1.0f);
        engine.process (buffer);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
        outputPeak = juce::jmax (outputPeak, peakOf (buffer));
        if (block % 100 == 0)
            capturePeak = juce::jmax (capturePeak, peakOf (engine.capture.buffer));
    }

    capturePeak = juce::jmax (capturePeak, peakOf (engine.capture.buffer));
    ASSERT_TRUE (allFinite (engine.capture.buffer));
    std::printf ("shape %d, %2d grains: output peak %.2f, capture peak %.2f\n", param.shape, param.grains,
                 (double) outputPeak, (double) capturePeak);

    EXPECT_LE (capturePeak, 2.0f);
    EXPECT_LT (outputPeak, 8.0f);
}

INSTANTIATE_TEST_SUITE_P (EveryShapeAndGrainCount, FullFeedback,
                          ::testing::Values (FeedbackCase { 0, 1 }, FeedbackCase { 0, 4 }, FeedbackCase { 0, 64 },
                                             FeedbackCase { 1, 1 }, FeedbackCase { 1, 4 }, FeedbackCase { 1, 64 },
                                             FeedbackCase { 2, 1 }, FeedbackCase { 2, 4 }, FeedbackCase { 2, 64 },
                                             FeedbackCase { 3, 1 }, FeedbackCase { 3, 4 }, FeedbackCase { 3, 64 }),
                          [] (const auto& info)
                          {
                              return "Shape" + std::to_string (info.param.shape) + "Grains" + std::to_string (info.param.grains);
                          });
