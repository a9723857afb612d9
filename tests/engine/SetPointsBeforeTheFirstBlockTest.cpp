#include "EngineFixture.h"

// A host that sets the parameters after preparing and before the first block (an LV2 host
// through its ports, Audacity for every selection it applies the effect to): the first block
// plays them, where it glided there from what the engine was prepared at.
class SetPointsBeforeTheFirstBlock : public EngineFixture
{
};

TEST_F (SetPointsBeforeTheFirstBlock, AreTakenFromTheFirstSample)
{
    for (const float mix : { 0.0f, 0.45f })
    {
        SCOPED_TRACE (mix);
        prepare();
        engine.setMix (mix);
        fillSine (buffer, 440.0f);
        juce::AudioBuffer<float> input (buffer);
        engine.process (buffer);

        // The grains and the room are silent this early: what plays is the dry share.
        for (int i = 1; i < 64; ++i)
            EXPECT_FLOAT_EQ (buffer.getSample (0, i), (1.0f - mix) * input.getSample (0, i)) << i;
    }
}

TEST_F (SetPointsBeforeTheFirstBlock, GlideOnceTheEngineRuns)
{
    prepare();
    fillSine (buffer, 440.0f);
    engine.process (buffer);
    engine.setMix (0.0f);
    fillSine (buffer, 440.0f);
    juce::AudioBuffer<float> input (buffer);
    engine.process (buffer);
    // A change while playing still glides over 50 ms, from 80 % dry.
    EXPECT_NEAR (buffer.getSample (0, 1) / input.getSample (0, 1), 0.8f, 0.01f);
}
