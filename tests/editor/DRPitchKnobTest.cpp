#include "EditorTestSupport.h"

#include "editor/DRPitchKnob.h"

namespace
{
using namespace editortest;

// The pitch knob at its default size, bound to "Pitch" like in the editor.
class PitchKnob : public WithParameters
{
protected:
    PitchKnob()
    {
        knob.setBounds (0, 0, 177, 100);
    }

    // Presses at the centre with "Pitch" at -1 and drags up by dy pixels.
    juce::String textAfterDraggingUp (float dy)
    {
        knob.setValue (-1.0);
        const juce::Point<float> start { 88.0f, 30.0f };
        knob.mouseDown (mouseAt (knob, start, leftButton, 1, nullptr, start));
        knob.mouseDrag (mouseAt (knob, start.translated (0.0f, -dy), leftButton, 1, nullptr, start));
        knob.mouseUp (mouseAt (knob, start.translated (0.0f, -dy), {}, 1, nullptr, start));
        return knob.getTextFromValue (knob.getValue());
    }

    DRPitchKnob knob { "pitch", parameter (ParameterIDs::pitchMode) };
    juce::SliderParameterAttachment attachment { parameter (ParameterIDs::pitch), knob };
};
} // namespace

TEST_F (PitchKnob, DragReachesAStepOnlyOnceItHasPassedIt)
{
    // 250 pixels for the whole range -1..1: each 62.5 pixels is a quarter.
    const struct { int mode; float dy; const char* text; } cases[] = {
        { 1, 0.0f, "-24" },   { 1, 62.4f, "-24" },  { 1, 62.5f, "-12" }, { 1, 124.9f, "-12" },
        { 1, 125.0f, "0" },   { 1, 187.5f, "+12" }, { 1, 249.9f, "+12" }, { 1, 250.0f, "+24" },
        { 1, 400.0f, "+24" },
        // Fifths: seven steps of 21 semitones each way.
        { 2, 62.5f, "-14" },  { 2, 249.9f, "+14" },
        // Chromatic: 49 steps.
        { 0, 62.5f, "-12" },  { 0, 130.0f, "0" },   { 0, 132.0f, "+1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.mode) + ", " + juce::String (c.dy));
        setIndex (ParameterIDs::pitchMode, c.mode);
        EXPECT_EQ (textAfterDraggingUp (c.dy), c.text);
    }
}

TEST_F (PitchKnob, DraggedStepReachesThePitchParameter)
{
    textAfterDraggingUp (187.5f);
    EXPECT_EQ (parameter (ParameterIDs::pitch).getCurrentValueAsText(), "+12");
}
