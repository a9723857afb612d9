// Soaks: one engine driven through many seconds of audio, checked to stay finite and bounded.
// The suites end in "Soak", which gives them the ctest label "soak".
#include "EngineFixture.h"

namespace
{
struct FeedbackCase
{
    int shape;
    int grains;
};

class FullFeedbackSoak : public EngineFixture, public ::testing::WithParamInterface<FeedbackCase> {};
class SampleRateSoak : public EngineFixture {};

// The capture holds one second, and what is fed back is heard again at most a second later: a
// few trips round the capture show whether the loop settles or keeps growing.
constexpr int feedbackSeconds = 8;
} // namespace

// Full-scale noise into full feedback: neither the output nor what the capture records may run
// away or turn non-finite, whatever the shape and grain count.
TEST_P (FullFeedbackSoak, StaysBoundedForEightSecondsOfNoise)
{
    const auto param = GetParam();
    prepare (48000.0, 512, 3);
    engine.setFeedback (1.0f);
    engine.setShape (windowShape (param.shape));
    engine.setGrainCount (param.grains);

    float outputPeak = 0.0f, capturePeak = 0.0f;
    for (int block = 0; block < feedbackSeconds * 48000 / 512; ++block)
    {
        fillNoise (buffer, 1.0f);
        engine.process (buffer);
        ASSERT_TRUE (allFinite (buffer)) << "block " << block;
        outputPeak = juce::jmax (outputPeak, peakOf (buffer));
        if (block % 100 == 0)
            capturePeak = juce::jmax (capturePeak, peakOf (engine.getCapture().buffer));
    }

    capturePeak = juce::jmax (capturePeak, peakOf (engine.getCapture().buffer));
    ASSERT_TRUE (allFinite (engine.getCapture().buffer));
    std::printf ("shape %d, %2d grains: output peak %.2f, capture peak %.2f\n", param.shape, param.grains,
                 (double) outputPeak, (double) capturePeak);

    EXPECT_LE (capturePeak, 2.0f);
    EXPECT_LE (outputPeak, juce::Decibels::decibelsToGain (12.0f));
}

INSTANTIATE_TEST_SUITE_P (EveryShapeAndGrainCount, FullFeedbackSoak,
                          ::testing::Values (FeedbackCase { 0, 1 }, FeedbackCase { 0, 4 }, FeedbackCase { 0, 64 },
                                             FeedbackCase { 1, 1 }, FeedbackCase { 1, 4 }, FeedbackCase { 1, 64 },
                                             FeedbackCase { 2, 1 }, FeedbackCase { 2, 4 }, FeedbackCase { 2, 64 },
                                             FeedbackCase { 3, 1 }, FeedbackCase { 3, 4 }, FeedbackCase { 3, 64 }),
                          [] (const auto& info)
                          {
                              return "Shape" + std::to_string (info.param.shape) + "Grains" + std::to_string (info.param.grains);
                          });

// Every common rate, for two seconds: one to fill the capture, one of grains drawing from all of it.
TEST_F (SampleRateSoak, StableAcrossSampleRates)
{
    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        prepare (rate, 512);
        float peak = 0.0f;
        for (int block = 0; block < (int) (rate * 2.0) / 512; ++block)
        {
            fillSine (buffer, 440.0f);
            engine.process (buffer);
            ASSERT_TRUE (allFinite (buffer));
            peak = juce::jmax (peak, peakOf (buffer));
        }
        EXPECT_GT (peak, 0.05f);
        EXPECT_LT (peak, 4.0f);
    }
}
