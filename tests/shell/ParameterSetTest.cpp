/*
 * Checks the twelve host parameters as a user or host meets them: identity, order, range, default,
 * and the text shown for a value or read back from typing. Each test gets a fresh fixture with its
 * own processor, so values set in one test never reach the next. Most checks ask a parameter to
 * format or parse without storing anything; the pitch tests must also set the pitch mode first,
 * because the pitch text depends on it. Expected values come from the shared tables in the
 * included headers or from small tables beside the tests.
 */
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"
#include "TypedTextCases.h"

#include "ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
class ParameterSet : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (const juce::Identifier& id)
    {
        auto* p = processor.parameters.getParameter (id.toString());
        EXPECT_NE (p, nullptr) << id.toString();
        return *p;
    }

    // Formats a value in the parameter's own units without storing it. getText takes a normalised
    // position, hence the conversion first.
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

    // Declared before the processor so that JUCE is initialised before it is built and shut down
    // only after it is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};
} // namespace

TEST_F (ParameterSet, OrderIdsNamesRangesDefaultsAndTexts)
{
    const auto& all = processor.getParameters();
    // Fatal, because the loop below indexes twelve entries.
    ASSERT_EQ (all.size(), 12);

    for (int i = 0; i < 12; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        // The processor's list holds the base parameter type, which has no range to inspect.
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
        // Scaled to the range, since converting to normalised and back loses float precision: for
        // size, 30 to 1000, it comes to about 0.00097.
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

    // A parameter of another class yields an empty list, so the comparison fails instead of
    // reading through a null pointer.
    auto choices = [this] (const juce::Identifier& id)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter (id));
        return choice != nullptr ? choice->choices : juce::StringArray();
    };
    // Order counts as much as wording: a choice's value is its index, so "fifths" must stay at 2.
    EXPECT_EQ (choices (ParameterIDs::pitchMode), juce::StringArray ({ "chromatic", "octaves", "fifths", "major", "minor" }));
    EXPECT_EQ (choices (ParameterIDs::pitchDirection), juce::StringArray ({ "both", "left", "right" }));
    EXPECT_EQ (choices (ParameterIDs::shape),
               juce::StringArray ({ "rectangle", "no attack, exp decay", "smoothed triangle", "linear attack, no decay" }));
}

TEST_F (ParameterSet, SizeIsSkewedAroundTwoHundredFiftyMilliseconds)
{
    auto& size = parameter (ParameterIDs::size);
    // The skew that puts 250 at the middle of 30 to 1000: log(0.5) / log(220 / 970) = 0.467.
    EXPECT_NEAR (size.getNormalisableRange().skew, 0.46718466f, 1.0e-6f);
    EXPECT_NEAR (size.convertFrom0to1 (0.5f), 250.0f, 1.0e-3f);
    EXPECT_EQ (size.getText (0.0f, 0), "30ms");
    EXPECT_EQ (size.getText (1.0f, 0), "1000ms");
    EXPECT_EQ (size.getText (0.5f, 0), "250ms");

    // These ranges are linear and have no step, so any rounding seen in their texts comes from the
    // formatting, not from the range.
    for (const auto* id : { &ParameterIDs::pitch, &ParameterIDs::pitchRand, &ParameterIDs::feedback,
                            &ParameterIDs::space, &ParameterIDs::mix })
    {
        EXPECT_FLOAT_EQ (parameter (*id).getNormalisableRange().skew, 1.0f);
        EXPECT_FLOAT_EQ (parameter (*id).getNormalisableRange().interval, 0.0f);
    }
}

TEST_F (ParameterSet, PercentTextRoundsHalvesToEven)
{
    // The halves tell the rounding rules apart: 12.5 goes down to 12 and 0.5 to 0, where rounding
    // halves up would give 13 and 1, while 13.5 goes up to 14.
    struct { float value; const char* text; } cases[] = {
        { 0.125f, "12%" }, { 0.135f, "14%" }, { 0.0f, "0%" }, { 1.0f, "100%" }, { 0.333f, "33%" }, { 0.005f, "0%" },
    };
    for (const auto& c : cases)
        for (const auto* id : { &ParameterIDs::pitchRand, &ParameterIDs::feedback, &ParameterIDs::space, &ParameterIDs::mix })
            EXPECT_EQ (textAt (*id, c.value), c.text) << id->toString() << " " << c.value;
}

TEST_F (ParameterSet, PitchTextFollowsPitchMode)
{
    // In octaves 0.25 lies halfway between the steps at 0 and 0.5 and still reads "0"; 0.26 is
    // past it and reads "+12". Fifths end at 21 rather than 24.
    struct { int mode; float pitch; const char* text; } cases[] = {
        { 1, -1.0f, "-24" }, { 1, 1.0f, "+24" }, { 1, 0.0f, "0" }, { 1, 0.25f, "0" }, { 1, 0.26f, "+12" },
        { 0, -1.0f, "-24" }, { 0, 1.0f, "+24" }, { 0, 0.0f, "0" },
        { 2, -1.0f, "-21" }, { 2, 1.0f, "+21" }, { 2, 0.0f, "0" },
        { 3, 1.0f, "+24" }, { 3, 0.0f, "0" }, { 4, -1.0f, "-24" }, { 4, 0.0f, "0" },
    };
    for (const auto& c : cases)
    {
        // Must come before the text is asked for, as the pitch text uses the mode held at that
        // moment.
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

TEST_F (ParameterSet, TypedTextReadsBackAsShown)
{
    for (const auto& c : typedTextCases)
    {
        SCOPED_TRACE (juce::String (c.parameter) + " '" + c.typed + "' in mode " + juce::String (c.pitchMode));
        // A negative mode marks a case that does not depend on it; the mode then stays as the
        // previous case left it.
        if (c.pitchMode >= 0)
            setReal (ParameterIDs::pitchMode, (float) c.pitchMode);

        auto& p = parameter (juce::Identifier (c.parameter));
        EXPECT_EQ (p.getText (p.getValueForText (c.typed), 0), c.shown);
    }
}

// Whatever a parameter shows, typed in again, comes back as the same text.
TEST_F (ParameterSet, EveryShownTextReadsBackToItself)
{
    for (int mode = 0; mode < 5; ++mode)
    {
        setReal (ParameterIDs::pitchMode, (float) mode);
        for (auto* p : processor.getParameters())
        {
            SCOPED_TRACE (p->getName (100) + " in mode " + juce::String (mode));
            // Steps of a thousandth also land between the values a text can express.
            for (int i = 0; i <= 1000; ++i)
            {
                const auto shown = p->getText ((float) i / 1000.0f, 0);
                // Compares texts, not positions, because many positions share one text. The
                // assertion stops at the first mismatch rather than reporting up to 1001 per
                // parameter.
                ASSERT_EQ (p->getText (p->getValueForText (shown), 0), shown) << "at " << (float) i / 1000.0f;
            }
        }
    }
}

TEST_F (ParameterSet, UnreadableTextKeepsTheCurrentValue)
{
    for (auto* p : processor.getParameters())
    {
        p->setValueNotifyingHost (0.3f);
        // Compared with the stored value, not with 0.3, because stepped parameters snap: the
        // three-way pitchDirection holds 0.5 after being set to 0.3.
        for (const auto* text : unreadableTexts)
            EXPECT_EQ (p->getValueForText (text), p->getValue()) << p->getName (100) << " '" << text << "'";
    }
}

TEST_F (ParameterSet, IdentifierConstantsMatchTheIds)
{
    ASSERT_EQ ((int) ParameterIDs::all.size(), numExpectedParameters);
    for (size_t i = 0; i < ParameterIDs::all.size(); ++i)
    {
        EXPECT_EQ (ParameterIDs::all[i]->toString(), expectedParameters[i].id);
        // Identifiers compare by their pooled string, so one built afresh from the same text must
        // equal the constant.
        EXPECT_TRUE (juce::Identifier (juce::String (expectedParameters[i].id)) == *ParameterIDs::all[i]);
    }
    const juce::Identifier* named[] = { &ParameterIDs::freeze, &ParameterIDs::reverse, &ParameterIDs::grainCount,
                                        &ParameterIDs::size, &ParameterIDs::pitchMode, &ParameterIDs::pitch,
                                        &ParameterIDs::pitchDirection, &ParameterIDs::pitchRand, &ParameterIDs::shape,
                                        &ParameterIDs::feedback, &ParameterIDs::space, &ParameterIDs::mix };
    // Compares addresses, so the list must point at the named constants themselves, in host order;
    // an equal copy would not pass.
    EXPECT_TRUE (std::equal (std::begin (named), std::end (named), ParameterIDs::all.begin()));
}
