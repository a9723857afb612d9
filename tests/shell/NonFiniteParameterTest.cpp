#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <limits>

namespace
{
struct SetPointCase
{
    const juce::Identifier* id;
    float goodValue; // in the parameter's own units, away from its default
    std::function<float (const DRGrainEngineProbe&)> setPoint;
    float expectedSetPoint;
};

const SetPointCase setPointCases[] = {
    { &ParameterIDs::grainCount, 12.0f, [] (const DRGrainEngineProbe& e) { return (float) e.grainCount.load(); },
      12.0f },
    { &ParameterIDs::pitchMode, 3.0f, [] (const DRGrainEngineProbe& e) { return (float) e.pitchMode.load(); }, 3.0f },
    { &ParameterIDs::pitchDirection, 2.0f,
      [] (const DRGrainEngineProbe& e) { return (float) (int) e.pitchDirection.load(); },
      (float) (int) DRPitchDirection::up },
    { &ParameterIDs::shape, 1.0f, [] (const DRGrainEngineProbe& e) { return (float) (int) e.shape.load(); },
      (float) (int) DRWindowShape::noAttackExpDecay },
    { &ParameterIDs::freeze, 1.0f, [] (const DRGrainEngineProbe& e) { return e.frozen ? 1.0f : 0.0f; }, 1.0f },
    { &ParameterIDs::reverse, 1.0f, [] (const DRGrainEngineProbe& e) { return e.reverse ? 1.0f : 0.0f; }, 1.0f },
    { &ParameterIDs::size, 600.0f, [] (const DRGrainEngineProbe& e) { return e.grainSizeMs.load(); }, 600.0f },
    { &ParameterIDs::pitch, 0.5f, [] (const DRGrainEngineProbe& e) { return e.pitch.load(); }, 0.75f },
    { &ParameterIDs::pitchRand, 0.4f, [] (const DRGrainEngineProbe& e) { return e.pitchRandom.load(); }, 0.4f },
    { &ParameterIDs::feedback, 0.8f, [] (const DRGrainEngineProbe& e) { return e.feedback.load(); }, 0.8f },
    { &ParameterIDs::space, 0.6f, [] (const DRGrainEngineProbe& e) { return e.spaceProportion.load(); }, 0.6f },
    { &ParameterIDs::mix, 0.7f, [] (const DRGrainEngineProbe& e) { return e.mixProportion.load(); }, 0.7f },
};

class NonFiniteParameter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 512);
        processor.engine->seedRandom (3);
    }

    juce::RangedAudioParameter& parameter (const juce::Identifier& id)
    {
        return *processor.parameters.getParameter (id.toString());
    }

    // A host hands the wrapper any double as a normalised value; this is what reaches us.
    void setNormalised (const juce::Identifier& id, float normalised)
    {
        parameter (id).setValueNotifyingHost (normalised);
    }

    bool runBlocks (int count)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        bool finite = true;
        for (int b = 0; b < count; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (c, i, 0.4f * std::sin (0.031f * (float) (phase + i)) + 0.1f * (2.0f * noise.nextFloat() - 1.0f));
            phase += 512;
            processor.processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    finite = finite && std::isfinite (buffer.getSample (c, i));
        }
        return finite;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
    juce::Random noise { 11 };
    int phase = 0;
};
} // namespace

constexpr float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };

// A non-finite value straight into the set-points keeps the last good one, for every parameter.
TEST_F (NonFiniteParameter, SetPointKeepsItsLastGoodValue)
{
    for (const auto& c : setPointCases)
    {
        SCOPED_TRACE (c.id->toString());
        setPlainValue (parameter (*c.id), c.goodValue);
        for (const float value : badValues)
        {
            processor.parameterChanged (c.id->toString(), value);
            EXPECT_FLOAT_EQ (c.setPoint (DRGrainEngineProbe (*processor.engine)), c.expectedSetPoint) << value;
        }
        EXPECT_TRUE (runBlocks (5));
    }
}

// A NaN normalised value, as a host may hand it to the parameter objects (which limit the
// infinities to the range's ends themselves): the float and on/off parameters pass it on as
// it is, and the sound stays finite while it is held and after good values come back.
TEST_F (NonFiniteParameter, NaNFromTheHostKeepsTheSoundFinite)
{
    for (const auto* id : { &ParameterIDs::freeze, &ParameterIDs::reverse, &ParameterIDs::size, &ParameterIDs::pitch,
                            &ParameterIDs::pitchRand, &ParameterIDs::feedback, &ParameterIDs::space, &ParameterIDs::mix })
    {
        const auto& c = *std::find_if (std::begin (setPointCases), std::end (setPointCases),
                                       [id] (const SetPointCase& candidate) { return candidate.id == id; });
        SCOPED_TRACE (c.id->toString());
        setPlainValue (parameter (*c.id), c.goodValue);
        EXPECT_TRUE (runBlocks (20));

        setNormalised (*c.id, std::numeric_limits<float>::quiet_NaN());
        EXPECT_FLOAT_EQ (c.setPoint (DRGrainEngineProbe (*processor.engine)), c.expectedSetPoint);
        EXPECT_TRUE (runBlocks (5));

        parameter (*c.id).setValueNotifyingHost (parameter (*c.id).getDefaultValue());
        EXPECT_TRUE (runBlocks (40));
    }
}

// Feedback held at NaN for one block used to stay in the feedback glide for ever.
TEST_F (NonFiniteParameter, FeedbackGlideNeverHoldsNaN)
{
    EXPECT_TRUE (runBlocks (100));
    setNormalised (ParameterIDs::feedback, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (runBlocks (1));
    setNormalised (ParameterIDs::feedback, 0.5f);
    EXPECT_TRUE (runBlocks (200));
    EXPECT_TRUE (std::isfinite (DRGrainEngineProbe (*processor.engine).feedbackGain.getCurrentValue()));
}
