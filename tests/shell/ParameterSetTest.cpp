#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include <gtest/gtest.h>

namespace
{
struct ParameterCase
{
    const char* id;
    float minimum, maximum, defaultValue;
    const char* defaultText;
};

// Host order, real-unit ranges, defaults and their texts.
const ParameterCase parameterTable[] = {
    { "Freeze",          0.0f,    1.0f,    0.0f,   "Off" },
    { "Reverse",         0.0f,    1.0f,    0.0f,   "Off" },
    { "Grain Count",     0.0f,    64.0f,   64.0f,  "64" },
    { "Size",            30.0f,   1000.0f, 250.0f, "250ms" },
    { "Pitch Mode",      0.0f,    4.0f,    1.0f,   "octaves" },
    { "Pitch",           -1.0f,   1.0f,    0.0f,   "0" },
    { "Pitch Direction", 0.0f,    2.0f,    0.0f,   "both" },
    { "Pitch Rand",      0.0f,    1.0f,    0.0f,   "0%" },
    { "Shape",           0.0f,    3.0f,    2.0f,   "smoothed triangle" },
    { "Feedback",        0.0f,    1.0f,    0.5f,   "50%" },
    { "Space",           0.0f,    1.0f,    0.2f,   "20%" },
    { "Mix",             0.0f,    1.0f,    0.2f,   "20%" },
};

class ParameterSet : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::Identifier& id)
    {
        auto* p = processor.parameters.getParameter (id.toString());
        EXPECT_NE (p, nullptr) << id.toString();
        return *p;
    }

    juce::String textAt (const juce::Identifier& id, float realValue)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (realValue), 0);
    }

    void setReal (const juce::Identifier& id, float realValue)
    {
        auto& p = parameter (id);
        setPlainValue (p, realValue);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};
} // namespace

TEST_F (ParameterSet, OrderIdsNamesRangesDefaultsAndTexts)
{
    const auto& all = processor.getParameters();
    ASSERT_EQ (all.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& expected = parameterTable[i];
        SCOPED_TRACE (expected.id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), expected.id);
        EXPECT_EQ (p->getName (100), expected.id);
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_EQ (p->getLabel(), "");
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_FALSE (p->isOrientationInverted());
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, expected.minimum);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, expected.maximum);
        const float tolerance = 1.0e-6f * (expected.maximum - expected.minimum);
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), expected.defaultValue, tolerance);
        EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), expected.defaultValue, tolerance);
        EXPECT_EQ (p->getCurrentValueAsText(), expected.defaultText);
    }
}

TEST_F (ParameterSet, ClassesAndChoiceLists)
{
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&parameter (ParameterIDs::freeze)), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (&parameter (ParameterIDs::reverse)), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (&parameter (ParameterIDs::grainCount)), nullptr);

    auto choices = [this] (const juce::Identifier& id)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (id));
        return choice != nullptr ? choice->choices : juce::StringArray();
    };
    EXPECT_EQ (choices (ParameterIDs::pitchMode), juce::StringArray ({ "chromatic", "octaves", "fifths", "major", "minor" }));
    EXPECT_EQ (choices (ParameterIDs::pitchDirection), juce::StringArray ({ "both", "left", "right" }));
    EXPECT_EQ (choices (ParameterIDs::shape),
               juce::StringArray ({ "rectangle", "no attack, exp decay", "smoothed triangle", "linear attack, no decay" }));
}

TEST_F (ParameterSet, SizeIsSkewedAroundTwoHundredFiftyMilliseconds)
{
    auto& size = parameter (ParameterIDs::size);
    EXPECT_NEAR (size.getNormalisableRange().skew, 0.46718466f, 1.0e-6f);
    EXPECT_NEAR (size.convertFrom0to1 (0.5f), 250.0f, 1.0e-3f);
    EXPECT_EQ (size.getText (0.0f, 0), "30ms");
    EXPECT_EQ (size.getText (1.0f, 0), "1000ms");
    EXPECT_EQ (size.getText (0.5f, 0), "250ms");

    for (const auto* id : { &ParameterIDs::pitch, &ParameterIDs::pitchRand, &ParameterIDs::feedback,
                            &ParameterIDs::space, &ParameterIDs::mix })
    {
        EXPECT_FLOAT_EQ (parameter (*id).getNormalisableRange().skew, 1.0f);
        EXPECT_FLOAT_EQ (parameter (*id).getNormalisableRange().interval, 0.0f);
    }
}

TEST_F (ParameterSet, PercentTextRoundsHalvesToEven)
{
    struct { float value; const char* text; } cases[] = {
        { 0.125f, "12%" }, { 0.135f, "14%" }, { 0.0f, "0%" }, { 1.0f, "100%" }, { 0.333f, "33%" }, { 0.005f, "0%" },
    };
    for (const auto& c : cases)
        for (const auto* id : { &ParameterIDs::pitchRand, &ParameterIDs::feedback, &ParameterIDs::space, &ParameterIDs::mix })
            EXPECT_EQ (textAt (*id, c.value), c.text) << id->toString() << " " << c.value;
}

TEST_F (ParameterSet, PitchTextFollowsPitchMode)
{
    struct { int mode; float pitch; const char* text; } cases[] = {
        { 1, -1.0f, "-24" }, { 1, 1.0f, "+24" }, { 1, 0.0f, "0" }, { 1, 0.25f, "0" }, { 1, 0.26f, "+12" },
        { 0, -1.0f, "-24" }, { 0, 1.0f, "+24" }, { 0, 0.0f, "0" },
        { 2, -1.0f, "-21" }, { 2, 1.0f, "+21" }, { 2, 0.0f, "0" },
        { 3, 1.0f, "+24" }, { 3, 0.0f, "0" }, { 4, -1.0f, "-24" }, { 4, 0.0f, "0" },
    };
    for (const auto& c : cases)
    {
        setReal (ParameterIDs::pitchMode, (float) c.mode);
        EXPECT_EQ (textAt (ParameterIDs::pitch, c.pitch), c.text) << "mode " << c.mode << " pitch " << c.pitch;
    }

    // The same value reads differently once the mode changes.
    setReal (ParameterIDs::pitch, 0.5f);
    setReal (ParameterIDs::pitchMode, 1.0f);
    EXPECT_EQ (parameter (ParameterIDs::pitch).getCurrentValueAsText(), "+12");
    setReal (ParameterIDs::pitchMode, 0.0f);
    EXPECT_EQ (parameter (ParameterIDs::pitch).getCurrentValueAsText(), "+12");
    setReal (ParameterIDs::pitchMode, 2.0f);
    EXPECT_EQ (parameter (ParameterIDs::pitch).getCurrentValueAsText(), "+7");
}

TEST_F (ParameterSet, TextToValueUsesRealUnits)
{
    struct { const juce::Identifier* id; const char* text; float real; } cases[] = {
        { &ParameterIDs::feedback,   "25%",        1.0f },   // real units: 25 limited to the range
        { &ParameterIDs::feedback,   "0.25",       0.25f },
        { &ParameterIDs::size,       "500ms",      500.0f },
        { &ParameterIDs::size,       "5",          30.0f },
        { &ParameterIDs::size,       "5000",       1000.0f },
        { &ParameterIDs::grainCount, "0",          0.0f },
        { &ParameterIDs::grainCount, "12",         12.0f },
        { &ParameterIDs::pitchMode,  "fifths",     2.0f },
        { &ParameterIDs::pitchDirection, "right",  2.0f },
        { &ParameterIDs::shape,      "rectangle",  0.0f },
        { &ParameterIDs::freeze,     "On",         1.0f },
        { &ParameterIDs::reverse,    "off",        0.0f },
        { &ParameterIDs::pitch,      "-0.5",       -0.5f },
    };
    for (const auto& c : cases)
    {
        auto& p = parameter (*c.id);
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.real, 1.0e-4f) << c.id->toString() << " '" << c.text << "'";
    }
}

TEST_F (ParameterSet, IdentifierConstantsMatchTheIds)
{
    const juce::Identifier* ids[] = { &ParameterIDs::freeze, &ParameterIDs::reverse, &ParameterIDs::grainCount,
                                      &ParameterIDs::size, &ParameterIDs::pitchMode, &ParameterIDs::pitch,
                                      &ParameterIDs::pitchDirection, &ParameterIDs::pitchRand, &ParameterIDs::shape,
                                      &ParameterIDs::feedback, &ParameterIDs::space, &ParameterIDs::mix };
    for (size_t i = 0; i < std::size (ids); ++i)
    {
        EXPECT_EQ (ids[i]->toString(), parameterTable[i].id);
        EXPECT_TRUE (juce::Identifier (juce::String (parameterTable[i].id)) == *ids[i]);
    }
}
