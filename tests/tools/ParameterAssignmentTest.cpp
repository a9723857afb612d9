/*
 * Checks render::parseAssignment, which reads a text of the form Name=value against a processor
 * and returns either an assignment or a refusal message. An assignment carries the parameter, a
 * normalised value and a note, and takes effect through apply(). The meaning of a Pitch text
 * depends on the processor's current Pitch Mode, so that has to be applied before Pitch is parsed.
 * GoogleTest builds a new fixture for each test, so applied values last from case to case within a
 * test but not beyond it.
 */
#include "ParameterAssignment.h"

#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"

#include <gtest/gtest.h>

namespace
{
// The fixture shares its name with render::ParameterAssignment. Inside it the bare name means the
// fixture, so the parsed type needs its render:: prefix.
class ParameterAssignment : public ::testing::Test
{
protected:
    // The real value an accepted text sets, or a failure with the refusal.
    float realValueOf (const char* text, const char* expectedId)
    {
        auto result = render::parseAssignment (processor, text);
        if (auto* why = std::get_if<juce::String> (&result))
        {
            ADD_FAILURE() << text << " was refused: " << *why;
            // ADD_FAILURE does not stop the test. NaN is near no number, so the caller's
            // comparison fails too instead of passing by chance.
            return std::nanf ("");
        }
        const auto& assignment = std::get<render::ParameterAssignment> (result);
        EXPECT_EQ (assignment.parameter->getParameterID(), expectedId) << text;
        // Back from the 0 to 1 scale to the parameter's own units, so the tables can say 500 for
        // milliseconds or 2 for a choice index.
        return assignment.parameter->convertFrom0to1 (assignment.normalisedValue);
    }

    // The mirror of realValueOf: acceptance is the failure here, and the empty text it then
    // returns contains none of the expected parts.
    juce::String refusalOf (const char* text)
    {
        auto result = render::parseAssignment (processor, text);
        if (std::holds_alternative<render::ParameterAssignment> (result))
        {
            ADD_FAILURE() << text << " was accepted";
            return {};
        }
        return std::get<juce::String> (result);
    }

    // Members are built in this order and destroyed in reverse, so JUCE is running before the
    // processor exists and until after it is gone. Keep it first.
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};
} // namespace

TEST_F (ParameterAssignment, AcceptsValuesInTheParametersOwnTerms)
{
    struct Case
    {
        const char* text;
        const char* id;
        float realValue;
    };
    // Names and choice texts match in any letter case, and spaces around the equals sign are
    // dropped. A percentage is divided by 100, so "12.5 %" becomes 0.125. A choice is given by
    // text or index: MINOR is 4. The range ends, 30 and 1000 for Size, are themselves accepted.
    const Case cases[] = {
        { "Size=500", "Size", 500.0f },
        { "Size=30", "Size", 30.0f },
        { "Size=1000", "Size", 1000.0f },
        { "Size=120ms", "Size", 120.0f },
        { "size = 42.5", "Size", 42.5f },
        { "Mix=0.5", "Mix", 0.5f },
        { "Mix=0", "Mix", 0.0f },
        { "Feedback=35%", "Feedback", 0.35f },
        { "Feedback=100%", "Feedback", 1.0f },
        { "Space=12.5 %", "Space", 0.125f },
        { "Pitch Rand=0%", "Pitch Rand", 0.0f },
        { "Pitch=-1", "Pitch", -1.0f },
        { "Pitch=0.25", "Pitch", 0.25f },
        { "Grain Count=0", "Grain Count", 0.0f },
        { "grain count=17", "Grain Count", 17.0f },
        { "Freeze=on", "Freeze", 1.0f },
        { "Freeze=OFF", "Freeze", 0.0f },
        { "Reverse=true", "Reverse", 1.0f },
        { "Reverse=false", "Reverse", 0.0f },
        { "Reverse=1", "Reverse", 1.0f },
        { "Reverse=0", "Reverse", 0.0f },
        { "Pitch Mode=fifths", "Pitch Mode", 2.0f },
        { "Pitch Mode=MINOR", "Pitch Mode", 4.0f },
        { "Pitch Mode=0", "Pitch Mode", 0.0f },
        { "Pitch Direction=right", "Pitch Direction", 2.0f },
        { "Shape=no attack, exp decay", "Shape", 1.0f },
        { "Shape=3", "Shape", 3.0f },
    };

    // The tolerance is relative with a small floor: about 0.5 for Size=500, but 0.000001 where the
    // expected value is 0.
    for (const auto& c : cases)
        EXPECT_NEAR (realValueOf (c.text, c.id), c.realValue, 1.0e-3f * std::abs (c.realValue) + 1.0e-6f) << c.text;
}

TEST_F (ParameterAssignment, ApplyingReachesTheParameter)
{
    auto result = render::parseAssignment (processor, "Pitch Mode=major");
    ASSERT_TRUE (std::holds_alternative<render::ParameterAssignment> (result));
    std::get<render::ParameterAssignment> (result).apply();
    // Looked up afresh by ID in the processor, so this shows that the assignment pointed at the
    // processor's own parameter.
    EXPECT_EQ (processor.parameters.getParameter ("Pitch Mode")->getCurrentValueAsText(), "major");
}

TEST_F (ParameterAssignment, RefusesWithWhatWouldBeAccepted)
{
    struct Case
    {
        const char* text;
        std::initializer_list<const char*> messageContains;
    };
    // A number without a percent sign is never read as a percentage: Feedback=35 is out of range,
    // while 35% is accepted above. Parameters whose range is not 0 to 1, such as Size and Pitch,
    // take no percentages at all. Trailing letters that are not the unit, as in 500x, spoil the
    // number.
    const Case cases[] = {
        { "Loudness=3", { "unknown parameter \"Loudness\"", "\"Freeze\"", "\"Pitch Mode\"", "\"Mix\"" } },
        { "Size", { "Name=value" } },
        { "Size=", { "\"Size\"", "from 30 to 1000 ms" } },
        { "Size=20", { "from 30 to 1000 ms" } },
        { "Size=1000.5", { "from 30 to 1000 ms" } },
        { "Size=big", { "from 30 to 1000 ms" } },
        { "Size=500x", { "from 30 to 1000 ms" } },
        { "Size=50%", { "takes no percentages", "from 30 to 1000 ms" } },
        { "Pitch=50%", { "takes no percentages", "from -1 to 1" } },
        { "Mix=1.5", { "from 0 to 1", "0% to 100%" } },
        { "Mix=-0.1", { "from 0 to 1" } },
        { "Feedback=35", { "from 0 to 1" } },
        { "Feedback=101%", { "0% to 100%" } },
        { "Feedback=%", { "from 0 to 1" } },
        { "Grain Count=65", { "whole number from 0 to 64" } },
        { "Grain Count=2.5", { "whole number from 0 to 64" } },
        { "Freeze=yes", { "on, off, true, false, 1 or 0" } },
        { "Freeze=2", { "on, off, true, false, 1 or 0" } },
        { "Pitch Mode=lydian", { "0 \"chromatic\"", "4 \"minor\"", "text or its index" } },
        { "Pitch Mode=5", { "0 \"chromatic\"" } },
        { "Pitch Mode=1.5", { "0 \"chromatic\"" } },
        { "Shape=-1", { "3 \"linear attack, no decay\"" } },
    };

    for (const auto& c : cases)
    {
        const auto message = refusalOf (c.text);
        for (const auto* part : c.messageContains)
            EXPECT_TRUE (message.contains (part)) << c.text << " -> " << message << "\nmissing: " << part;
    }
}

TEST_F (ParameterAssignment, ReadsBackTheTextEveryParameterShowsForItsDefault)
{
    for (auto* p : processor.getParameters())
    {
        // The ID and the range conversions belong to the ranged type, so a parameter of another
        // kind stops the test here.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (parameter, nullptr);
        const auto text = parameter->getParameterID() + "=" + parameter->getText (parameter->getDefaultValue(), 0);

        const float real = realValueOf (text.toRawUTF8(), parameter->getParameterID().toRawUTF8());
        // Compared on the 0 to 1 scale, so one tolerance serves parameters of very different
        // ranges.
        EXPECT_NEAR (parameter->convertTo0to1 (real), parameter->getDefaultValue(), 1.0e-4f) << text;
    }
}

// Pitch as the README and the value texts write it: semitones of the current mode, snapped to
// its nearest step with a note when the mode has no such step; a bare value from -1 to 1 is the
// control's own, as it always was.
TEST_F (ParameterAssignment, ReadsPitchInSemitonesOfTheCurrentMode)
{
    struct Case
    {
        const char* mode;
        const char* typed;
        const char* shown;
        const char* note; // a part of the note, or "" for none
    };
    // A sign or a unit makes the text semitones; a bare number from -1 to 1 is the control's
    // value. So in octaves "1" means the top, +24, with a note on how to write one semitone, while
    // "+1st" snaps to 0. A semitone value half-way between steps goes up: +6 becomes +12, -6
    // becomes 0, and +2.5 in chromatic becomes +3.
    const Case cases[] = {
        { "octaves", "12", "+12", "" },
        { "octaves", "+12", "+12", "" },
        { "octaves", "12st", "+12", "" },
        { "octaves", "12 st", "+12", "" },
        { "octaves", "-24", "-24", "" },
        { "octaves", "+24 semitones", "+24", "" },
        { "octaves", "+7", "+12", "has no step +7; Pitch took the nearest, +12" },
        { "octaves", "+6", "+12", "has no step" },
        { "octaves", "-6", "0", "has no step" },
        { "octaves", "0.5", "+12", "" },
        { "octaves", "1", "+24", "for one semitone write Pitch=1st" },
        { "octaves", "-1", "-24", "control's value -1" },
        { "octaves", "0", "0", "" },
        { "octaves", "+1st", "0", "has no step +1st" },
        { "fifths", "-7", "-7", "" },
        { "fifths", "+12", "+14", "\"fifths\" has no step +12" },
        { "chromatic", "+1 st", "+1", "" },
        { "chromatic", "-23", "-23", "" },
        { "chromatic", "+2.5", "+3", "has no step +2.5" },
        { "major", "+4", "+4", "" },
        { "major", "+3", "+4", "has no step" },
        { "minor", "+3", "+3", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + " " + c.typed);
        // The mode has to be applied, not just parsed, before Pitch is read. It stays on the
        // shared processor, so each case sets its own.
        auto mode = render::parseAssignment (processor, juce::String ("Pitch Mode=") + c.mode);
        ASSERT_TRUE (std::holds_alternative<render::ParameterAssignment> (mode));
        std::get<render::ParameterAssignment> (mode).apply();

        auto result = render::parseAssignment (processor, juce::String ("Pitch=") + c.typed);
        ASSERT_TRUE (std::holds_alternative<render::ParameterAssignment> (result)) << std::get<juce::String> (result);
        const auto& assignment = std::get<render::ParameterAssignment> (result);
        EXPECT_EQ (assignment.parameter->getText (assignment.normalisedValue, 0), c.shown);
        // A value that needed no rounding must stay silent; an unexpected note is a failure as
        // well.
        if (*c.note == 0)
            EXPECT_TRUE (assignment.note.isEmpty()) << assignment.note;
        else
            EXPECT_TRUE (assignment.note.contains (c.note)) << assignment.note;
        // What a drag would leave: the step's own value.
        const float value = assignment.parameter->convertFrom0to1 (assignment.normalisedValue);
        // Snapping the value again has to leave it where it is, which holds only if it already
        // sits on a step.
        EXPECT_NEAR (value, (float) snapPitchToMode (*processor.parameters.getParameter ("Pitch Mode"), value), 1.0e-6f);
    }
}

TEST_F (ParameterAssignment, RefusesPitchBeyondTwoOctaves)
{
    // One semitone past +24 is refused rather than pulled back to the last step. The other texts
    // have a foreign unit or no number at all.
    for (const auto* text : { "Pitch=+25", "Pitch=-30st", "Pitch=12 dB", "Pitch=st" })
    {
        const auto message = refusalOf (text);
        EXPECT_TRUE (message.contains ("semitones")) << text << " -> " << message;
    }
}
