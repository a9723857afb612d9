/*
 * Checks the ring around the pitch knob, which holds an amount and, through a second parameter,
 * the side on which its arc grows. The fixture binds the ring to both parameters, and its helpers
 * set a start state, play a drag or find a pixel on the band. The tests cover drawing, hit areas,
 * drags that switch the side, the wheel and the reset by double click.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchRandomRing.h"
#include "editor/DRPitchKnob.h"

#include <cmath>
#include <vector>

namespace
{
using namespace editortest;

enum Direction { both = 0, left = 1, right = 2 };

// The pitch-random ring of the default window, bound to "Pitch Rand" like in the editor. Its
// dial is (36, 0, 60, 60): centre (66, 30), radius 30.
class Ring : public WithParameters
{
protected:
    Ring()
    {
        ring.setBounds (0, 0, 133, 100);
    }

    void start (int direction, double value)
    {
        setIndex (ParameterIDs::pitchDirection, direction);
        // The synchronous notification takes the value through the attachment to the parameter
        // before the test goes on.
        ring.setValue (value, juce::sendNotificationSync);
    }

    // Presses near the top of the ring and drags to each of the offsets in turn (down positive).
    void drag (const std::vector<float>& offsets)
    {
        const juce::Point<float> press { 66.0f, 5.0f };
        ring.mouseDown (mouseAt (ring, press, leftButton, 1, nullptr, press));

        // Each offset counts from the press and not from the previous one, so 51 then 71 ends 71
        // pixels down.
        for (auto dy : offsets)
            ring.mouseDrag (mouseAt (ring, press.translated (0.0f, dy), leftButton, 1, nullptr, press));
    }

    // The pixel at radius 22 (in the band the knob leaves visible) at an angle from the top.
    static juce::Point<int> onBand (float angle)
    {
        // Angles run clockwise from the top, hence sine for x and a subtracted cosine for y, which
        // grows downwards.
        return { (int) std::floor (66.0f + 22.0f * std::sin (angle)), (int) std::floor (30.0f - 22.0f * std::cos (angle)) };
    }

    DRPitchRandomRing ring { parameter (ParameterIDs::pitchDirection) };
    // Declared after the ring so that it is destroyed first and can detach from a slider that
    // still exists.
    juce::SliderParameterAttachment attachment { parameter (ParameterIDs::pitchRand), ring };
};
} // namespace

TEST_F (Ring, AccentArcGrowsOnTheSideOfTheDirection)
{
    const struct { int direction; double value; bool rightLit, leftLit; } cases[] = {
        { both, 0.5, true, true },  { left, 0.5, false, true }, { right, 0.5, true, false },
        { both, 0.0, false, false }, { right, 0.0, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.direction) + ", " + juce::String (c.value));
        start (c.direction, c.value);
        const auto image = render (ring);

        // At 0.5 the arc ends at 63 degrees, about 1.1 radians, so 0.5 radians is inside it and
        // the 1.8 below is past it.
        EXPECT_TRUE (pixelIs (image, onBand (0.5f), c.rightLit ? face : ringGrey));
        EXPECT_TRUE (pixelIs (image, onBand (-0.5f), c.leftLit ? face : ringGrey));
        // Past the amount, and beyond the 126 degrees either side of the top.
        EXPECT_TRUE (pixelIs (image, onBand (1.8f), ringGrey));
        EXPECT_TRUE (pixelIs (image, onBand (-1.8f), ringGrey));
        EXPECT_TRUE (pixelIs (image, onBand (juce::MathConstants<float>::pi), juce::Colours::transparentBlack));
    }
}

TEST_F (Ring, TakesPressesInsideItsCircle)
{
    // A distance of exactly 30 is already outside: 95 is 29 from the centre and hits, 96 is 30 and
    // misses.
    const struct { int x, y; bool hits; } cases[] = {
        { 66, 30, true }, { 95, 30, true },  { 96, 30, false }, { 66, 1, true },
        { 66, 0, false }, { 36, 0, false },  { 66, 70, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ring.hitTest (c.x, c.y), c.hits) << c.x << ", " << c.y;
}

TEST_F (Ring, PressesOnTheVisibleRingPassTheKnobAbove)
{
    juce::Component parent;
    DRPitchKnob knob ("pitch", parameter (ParameterIDs::pitchMode));
    parent.setBounds (0, 0, 133, 100);
    // A JUCE component starts out invisible, and getComponentAt finds nothing in an invisible
    // parent.
    parent.setVisible (true);
    ring.setBounds (parent.getLocalBounds());
    knob.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (ring);
    // Added last, the knob lies on top with the same bounds, so the ring gets a press only where
    // the knob's own hit test refuses it.
    parent.addAndMakeVisible (knob);

    EXPECT_EQ (parent.getComponentAt (66, 30), &knob);
    EXPECT_EQ (parent.getComponentAt (66, 4), &ring);
    // 20 across and 15 down is 25 from the centre: outside the knob, inside the ring.
    EXPECT_EQ (parent.getComponentAt (86, 45), &ring);
    // About 36 from the centre, outside both circles.
    EXPECT_EQ (parent.getComponentAt (40, 5), &parent);
}

TEST_F (Ring, DragGrowsTheArcAwayFromTheTopAndFlipsSidePastHalfTheHeight)
{
    // 100 pixels are the whole range, so 30 give 0.3. A flip needs more than 50 pixels past zero:
    // from 0.3 on the right, 30 reach zero, 80 are not enough and 81 flip. After the flip the
    // value counts from there, so 51 then 71 gives 0.2.
    const struct { const char* what; int direction; double value; std::vector<float> offsets; double expected; int expectedDirection; } cases[] = {
        { "both: up increases", both, 0.5, { -30.0f }, 0.8, both },
        { "both: down decreases to 0", both, 0.5, { 80.0f }, 0.0, both },
        { "both: up stops at 1", both, 0.5, { -80.0f }, 1.0, both },
        { "both: never flips", both, 0.0, { 200.0f }, 0.0, both },
        { "right: up increases", right, 0.4, { -30.0f }, 0.7, right },
        { "right: half the height past zero is not enough", right, 0.0, { 50.0f }, 0.0, right },
        { "right: flips to left", right, 0.0, { 51.0f }, 0.0, left },
        { "right: after the flip down increases", right, 0.0, { 51.0f, 71.0f }, 0.2, left },
        { "right: the distance counts from the press", right, 0.3, { 80.0f, 81.0f }, 0.0, left },
        { "left: down increases", left, 0.4, { 30.0f }, 0.7, left },
        { "left: flips to right, then up increases", left, 0.0, { -51.0f, -81.0f }, 0.3, right },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        start (c.direction, c.value);
        drag (c.offsets);

        // The value passes through the parameter's single-precision range.
        EXPECT_NEAR (ring.getValue(), c.expected, 1.0e-6);
        EXPECT_EQ (indexOf (ParameterIDs::pitchDirection), c.expectedDirection);
    }
}

TEST_F (Ring, WheelDoesNothingWhereAKnobWouldTurn)
{
    DRSlider knob ("mix");
    juce::SliderParameterAttachment knobAttachment (parameter (ParameterIDs::mix), knob);
    knob.setBounds (ring.getBounds());
    start (right, 0.3);
    const auto ringBefore = ring.getValue(), knobBefore = knob.getValue();
    const juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };

    ring.mouseWheelMove (mouseAt (ring, { 66.0f, 5.0f }), wheel);
    // The knob gets the same wheel event, which proves that it is strong enough to move a slider.
    knob.mouseWheelMove (mouseAt (knob, { 66.0f, 30.0f }), wheel);

    EXPECT_EQ (ring.getValue(), ringBefore);
    EXPECT_NE (knob.getValue(), knobBefore);
}

TEST_F (Ring, DoubleClickResetsToTheConfiguredValueButAltClickDoesNot)
{
    ring.setDoubleClickReturnValue (true, 0.0);
    const auto at = juce::Point<float> { 66.0f, 5.0f };
    // In JUCE an alt-click also resets a slider that has a double-click value, so the ring has to
    // suppress it.
    const juce::ModifierKeys altClick { juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier };

    start (both, 0.6);
    // Read back instead of comparing with 0.6, which may change slightly on its way through the
    // single-precision parameter.
    const auto before = ring.getValue();
    ring.mouseDown (mouseAt (ring, at, altClick, 1, nullptr, at));
    ring.mouseUp (mouseAt (ring, at, juce::ModifierKeys::altModifier, 1, nullptr, at));
    EXPECT_EQ (ring.getValue(), before);

    ring.mouseDoubleClick (mouseAt (ring, at, leftButton, 2, nullptr, at));
    EXPECT_EQ (ring.getValue(), 0.0);
    EXPECT_EQ (parameter (ParameterIDs::pitchRand).getValue(), 0.0f);
    // The reset clears the amount only; the direction stays.
    EXPECT_EQ (indexOf (ParameterIDs::pitchDirection), both);
}
