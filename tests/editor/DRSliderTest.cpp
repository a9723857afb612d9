/*
 * Checks the rotary knob: its layout, the area that takes the mouse, its drawing and the text
 * beneath the dial. Mouse handlers are called directly with made-up events, after which the knob
 * is rendered and its text area compared with text drawn here in the same font. The knob's hover
 * and press state carries over from one event to the next, so tests that walk through several
 * cases use a new knob per case or bring the shared one back to idle. Further fixtures add a
 * window curve and two linked controls whose mouse events the knob listens to.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchDirectionToggle.h"
#include "editor/DRPitchRandomRing.h"
#include "editor/DRResources.h"
#include "editor/DRSlider.h"

#include <cmath>
#include <vector>

namespace
{
using namespace editortest;

// The "size" knob of the default window: 133 by 100, bound to "Size" (250ms by default).
class Knob : public WithParameters
{
protected:
    Knob()
    {
        knob.setBounds (0, 0, 133, 100);
    }

    // The area is the lower 40 % of the knob, so its top left corner is (0, 60) in the knob and
    // (0, 0) in the returned image.
    juce::Image textArea()
    {
        return render (knob).getClippedImage ({ 0, 60, 133, 40 });
    }

    // What the text area must look like: the text in the Regular face with 0.2 kerning, at the
    // given height, along the bottom of (2, 60, 133, 40).
    static juce::Image expectedText (const juce::String& text, float fontHeight)
    {
        // Has the size of the text area, so y counts from 60 in the knob. The text box starts at x
        // = 2, and its last two columns fall outside the image.
        juce::Image image (juce::Image::ARGB, 133, 40, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (regularFont (fontHeight, 0.2f));
        g.drawFittedText (text, { 2, 0, 133, 40 }, juce::Justification::centredBottom, 1, 1.0f);
        return image;
    }

    ::testing::AssertionResult showsText (const juce::String& text, float fontHeight = 24.0f)
    {
        const auto shown = textArea();

        // The ink check keeps two blank images from counting as a match.
        if (inkIn (shown, shown.getBounds()) > 0 && samePixels (shown, expectedText (text, fontHeight)))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "the text area does not show \"" << text << "\"";
    }

    juce::String valueText() { return knob.getTextFromValue (knob.getValue()); }

    // The attachment refers to the knob, so it must be declared after it and be destroyed before
    // it.
    DRSlider knob { "size" };
    juce::SliderParameterAttachment attachment { parameter (ParameterIDs::size), knob };
};

// A knob twice as large, where the 3 % ring is wide enough to sample whole pixels in it.
class LargeKnob : public ::testing::Test
{
protected:
    // With a range of 0 to 1, a value is also its proportion of the dial.
    LargeKnob()
    {
        knob.setRange (0.0, 1.0);
        knob.setBounds (0, 0, 266, 200);
    }

    // The pixel at a distance from the dial centre (133, 60), in the direction of a pointer angle.
    static juce::Point<int> polar (float distance, float angle)
    {
        // Angle 0 points straight up and grows clockwise, hence sine for x and minus cosine for y:
        // distance 30 at angle 0 gives (133, 30). Rounding down picks the pixel that contains the
        // point.
        return { (int) std::floor (133.0f + distance * std::sin (angle)), (int) std::floor (60.0f - distance * std::cos (angle)) };
    }

    juce::ScopedJuceInitialiser_GUI gui;
    DRSlider knob { "mix" };
};

struct LayoutCase
{
    int width, height;
    juce::Rectangle<int> dial, text;
};
} // namespace

TEST (KnobLayout, DialInTheTopSixtyPercentTextInTheRest)
{
    // The dial's side is the smaller of the width and 60 % of the height, centred in the top part.
    // For 40 by 100 that is min (40, 60) = 40, with (60 - 40) / 2 = 10 above it.
    const LayoutCase cases[] = {
        // 36.5 rounds to the even 36.
        { 133, 100, { 36, 0, 60, 60 }, { 0, 60, 133, 40 } },
        // Wide: the dial is as high as the top 60 %.
        { 200, 50, { 85, 0, 30, 30 }, { 0, 30, 200, 20 } },
        // Narrow: the dial is as wide as the knob and centred in the top 60 %.
        { 40, 100, { 0, 10, 40, 40 }, { 0, 60, 40, 40 } },
        { 0, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };

    // There is no fixture here, so the test starts JUCE itself, before the first knob is made.
    juce::ScopedJuceInitialiser_GUI gui;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        DRSlider knob ("size");
        knob.setSize (c.width, c.height);
        // The knob serves as its own look and feel for the layout, so it is both the object asked
        // and the slider passed in.
        const auto layout = knob.getSliderLayout (knob);
        EXPECT_EQ (layout.sliderBounds, c.dial);
        EXPECT_EQ (layout.textBoxBounds, c.text);
    }
}

// The points come in pairs on either side of the rim: 22 pixels away hits and 23 misses, to the
// right and upwards. The corner of the dial's square and the text area miss as well.
TEST_F (Knob, TakesOnlyPressesOnItsFace)
{
    // The face has radius 22.2 around (66, 30).
    const struct { int x, y; bool hits; } cases[] = {
        { 66, 30, true },  { 88, 30, true }, { 89, 30, false }, { 66, 8, true },
        { 66, 7, false },  { 36, 0, false }, { 0, 0, false },   { 66, 80, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (knob.hitTest (c.x, c.y), c.hits) << c.x << ", " << c.y;
}

// The knob is added last and so lies in front; the component beneath is found where the knob's hit
// test refuses the point. (38, 2) is inside the dial's square but outside the face, and (66, 90)
// is in the text.
TEST_F (Knob, PressesBesideTheFaceReachTheComponentBeneath)
{
    juce::Component parent, beneath;
    parent.setBounds (0, 0, 133, 100);
    parent.setVisible (true);
    beneath.setBounds (parent.getLocalBounds());
    parent.addAndMakeVisible (beneath);
    parent.addAndMakeVisible (knob);

    EXPECT_EQ (parent.getComponentAt (66, 30), &knob);
    EXPECT_EQ (parent.getComponentAt (38, 2), &beneath);
    EXPECT_EQ (parent.getComponentAt (66, 90), &beneath);
}

// The face has radius 44.4 at this size. The samples lie 30 from the centre on the face, 47 and 45
// in the ring, and 50 or more outside it. The value is still 0, so the pointer aims down to the
// left and misses them all.
TEST_F (LargeKnob, DrawsFaceInsideALightRing)
{
    const auto image = render (knob);

    EXPECT_TRUE (pixelIs (image, { 133, 30 }, face));
    EXPECT_TRUE (pixelIs (image, { 133, 13 }, background));
    EXPECT_TRUE (pixelIs (image, { 178, 60 }, background));
    // Outside the ring the knob leaves what lies beneath.
    EXPECT_TRUE (pixelIs (image, { 133, 10 }, juce::Colours::transparentBlack));
    EXPECT_TRUE (pixelIs (image, { 10, 60 }, juce::Colours::transparentBlack));
}

TEST_F (LargeKnob, PointerFollowsTheValueFromSevenToFiveOClock)
{
    for (const auto proportion : { 0.0, 0.25, 0.5, 1.0 })
    {
        SCOPED_TRACE (proportion);
        knob.setValue (proportion);
        // The pointer starts at 1.2 pi, or 216 degrees, and sweeps 1.6 pi. Proportion 0.5 gives 2
        // pi, straight up, and 1 gives 2.8 pi, the same direction as 144 degrees.
        const auto angle = juce::MathConstants<float>::pi * (1.2f + 1.6f * (float) proportion);
        const auto image = render (knob);

        // In the accent's dark shade, which stands out from the face by more than three to one.
        const auto onPointer = image.getPixelAt (polar (30.0f, angle).x, polar (30.0f, angle).y);
        EXPECT_TRUE (closeTo (onPointer, pointerShade, 40)) << onPointer.toDisplayString (true);
        EXPECT_GE (contrastRatio (pointerShade, face), 3.0);
        // The opposite point at the same distance is plain face, so the pointer is a hand on one
        // side and not a line across the dial.
        EXPECT_TRUE (pixelIs (image, polar (30.0f, angle + juce::MathConstants<float>::pi), face));
    }
}

// The position and size passed in are deliberately unrelated to the real dial. The result must
// match a normal paint over the whole image, label included, so the drawing may not depend on
// them.
TEST_F (LargeKnob, DrawsFromItsOwnBoundsWhateverTheSliderPasses)
{
    knob.setValue (0.7);
    const auto rotary = knob.getRotaryParameters();
    juce::Image direct (juce::Image::ARGB, 266, 200, true);
    {
        juce::Graphics g (direct);
        knob.drawRotarySlider (g, 3, 4, 10, 10, (float) knob.valueToProportionOfLength (knob.getValue()),
                               rotary.startAngleRadians, rotary.endAngleRadians, knob);
    }

    EXPECT_TRUE (samePixels (direct, render (knob)));
}

// The text area is 40 pixels high, and 0.6 * 40 is the default font height of 24.
TEST_F (Knob, ShowsItsLabelAtSixtyPercentOfTheTextAreaAlongTheBottom)
{
    EXPECT_TRUE (showsText ("size"));
}

TEST_F (Knob, ShowsTheValueWhileHoveredOrDragged)
{
    // The steps are played in order on one knob. The text expected at the end depends on what is
    // still active: hovering or pressing shows the value, neither shows the label.
    enum Step { enter, exit, press, dragOutside, release };
    const struct { const char* what; std::vector<Step> steps; bool showsValue; } cases[] = {
        { "idle", {}, false },
        { "hovered", { enter }, true },
        { "left again", { enter, exit }, false },
        { "pressed", { enter, press }, true },
        // JUCE sends no exit while a drag is on, wherever the mouse goes.
        { "dragged outside", { enter, press, dragOutside }, true },
        { "released outside", { enter, press, dragOutside, release, exit }, false },
        { "released inside", { enter, press, release }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new knob for each case, so no hover or press is left over from the one before. It is
        // attached to the same parameter as the fixture's knob.
        DRSlider fresh ("size");
        fresh.setBounds (knob.getBounds());
        juce::SliderParameterAttachment freshAttachment (parameter (ParameterIDs::size), fresh);
        // The second point is below the knob, which ends at y = 100.
        const juce::Point<float> centre { 66.0f, 30.0f }, below { 66.0f, 160.0f };

        for (auto step : c.steps)
        {
            switch (step)
            {
                case enter:       fresh.mouseEnter (mouseAt (fresh, centre)); break;
                case exit:        fresh.mouseExit (mouseAt (fresh, below)); break;
                case press:       fresh.mouseDown (mouseAt (fresh, centre, leftButton, 1, nullptr, centre)); break;
                case dragOutside: fresh.mouseDrag (mouseAt (fresh, below, leftButton, 1, nullptr, centre)); break;
                case release:     fresh.mouseUp (mouseAt (fresh, below, {}, 1, nullptr, centre)); break;
            }
        }

        const auto image = render (fresh).getClippedImage ({ 0, 60, 133, 40 });
        // Read after the steps, because the drag changes the value along the way.
        const auto expected = c.showsValue ? fresh.getTextFromValue (fresh.getValue()) : juce::String ("size");
        EXPECT_TRUE (samePixels (image, expectedText (expected, 24.0f))) << "expected \"" << expected << "\"";
    }
}

TEST_F (Knob, DragThatLeavesTheKnobKeepsChangingTheValue)
{
    const juce::Point<float> centre { 66.0f, 30.0f };
    knob.mouseEnter (mouseAt (knob, centre));
    knob.mouseDown (mouseAt (knob, centre, leftButton, 1, nullptr, centre));
    knob.mouseDrag (mouseAt (knob, { 66.0f, 130.0f }, leftButton, 1, nullptr, centre));

    // 100 pixels down of the 250 for the whole range: from the middle to 0.1.
    EXPECT_NEAR (parameter (ParameterIDs::size).getValue(), 0.1f, 1.0e-4f);
    // The button has not been released, so the value stays on show although the mouse is below the
    // knob.
    EXPECT_TRUE (showsText (valueText()));
}

namespace
{
// The "shape" knob, whose hover shows the window curve it is given.
class ShapeKnob : public ::testing::Test
{
protected:
    // The range steps in whole numbers, and the value 2 is the shape the curve function should
    // receive.
    ShapeKnob()
    {
        knob.setRange (0.0, 3.0, 1.0);
        knob.setValue (2.0);
        knob.setBounds (0, 0, 133, 100);
    }

    // No exit is ever sent, so the knob remains hovered and a second call simply paints it again.
    juce::Image hoveredImage()
    {
        knob.mouseEnter (mouseAt (knob, { 66.0f, 30.0f }));
        return render (knob);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    // The curve function records its arguments here and returns the height below, so a test sees
    // what was asked and controls what is drawn. Both must be declared before the knob, whose
    // function refers to them.
    std::vector<std::pair<float, int>> calls;
    float height = 1.0f;
    DRSlider knob { "shape", [this] (float x, int shape)
                    {
                        calls.emplace_back (x, shape);
                        return height;
                    } };
};
} // namespace

TEST_F (ShapeKnob, CurveIsSampledAtSixtyFourPointsFromJustAfterZeroToExactlyOne)
{
    render (knob);
    EXPECT_TRUE (calls.empty()) << "the idle knob shows its label";

    hoveredImage();

    // Exactly one hovered paint has run, and the idle paint before it added nothing, so the count
    // is that of a single curve.
    ASSERT_EQ (calls.size(), 64u);
    EXPECT_EQ (calls.front().first, 0.00001f);
    EXPECT_EQ (calls.back().first, 1.0f);

    for (const auto& [x, shape] : calls)
        EXPECT_EQ (shape, 2);
}

// Each strip is 4 pixels thick and straddles one edge of the box: y 68 to 71 around the top at 70,
// x 78 to 81 around the right edge at 79.8. The side strips stop short of the top and bottom, so a
// flat line there does not count as a side.
TEST_F (ShapeKnob, CurveIsOpenAtTheBottomAndClosedDownTheRightEdge)
{
    // The curve box of a 133 by 100 knob spans x 53.2 to 79.8 and y 70 to 98.
    const juce::Rectangle<int> top { 58, 68, 16, 4 }, bottom { 58, 96, 16, 4 }, rightEdge { 78, 75, 4, 18 },
                               leftEdge { 51, 75, 4, 18 };
    // A curve at full height must ink the top and both sides but leave the bottom open. At height
    // 0 it lies flat along the bottom and has no sides.
    const struct { float height; bool topInk, bottomInk; } cases[] = {
        { 1.0f, true, false },
        { 0.0f, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        // The curve function reads this during the paint, so it has to be set before the image is
        // made.
        height = c.height;
        const auto image = hoveredImage();

        EXPECT_EQ (inkIn (image, top) > 0, c.topInk);
        EXPECT_EQ (inkIn (image, bottom) > 0, c.bottomInk);
        EXPECT_EQ (inkIn (image, rightEdge) > 0, c.topInk);
        EXPECT_EQ (inkIn (image, leftEdge) > 0, c.topInk);
        EXPECT_EQ (inkIn (image, { 0, 60, 50, 40 }), 0) << "no value text beside the curve";
    }
}

namespace
{
// The pitch knob with the two controls whose mouse activity it reports.
class LinkedKnob : public Knob
{
protected:
    // The ring covers the same bounds as the knob. The label is replaced after construction, and
    // the depth of 0.4 is what appears as 40% when the ring is pressed. The knob itself is still
    // attached to the size parameter, as in the base fixture.
    LinkedKnob()
    {
        ring.setBounds (knob.getBounds());
        toggle.setBounds (120, 50, 34, 19);
        knob.label = "pitch";
        knob.addLinkedComponent (&ring, "mod depth");
        knob.addLinkedComponent (&toggle, "mod dir");
        parameter (ParameterIDs::pitchRand).setValueNotifyingHost (0.4f);
    }

    // What JUCE hands the knob as listener of a linked component.
    static juce::MouseEvent from (juce::Component& linked, juce::ModifierKeys mods = {})
    {
        return mouseAt (linked, { 2.0f, 2.0f }, mods, 1, &linked);
    }

    DRPitchRandomRing ring { parameter (ParameterIDs::pitchDirection) };
    juce::SliderParameterAttachment ringAttachment { parameter (ParameterIDs::pitchRand), ring };
    DRPitchDirectionToggle toggle;
};
} // namespace

// The linked texts use a smaller font: 22 of the 40 pixels, against 24 for the knob's own label.
// Pressing the ring swaps its name for its value until the release; the toggle has no value to
// show and keeps its name.
TEST_F (LinkedKnob, NamesTheLinkedControlUnderTheMouseOrShowsTheValueOfAPressedSlider)
{
    enum Step { enterRing, pressRing, releaseRing, exitRing, enterToggle, pressToggle };
    const struct { const char* what; std::vector<Step> steps; const char* text; float fontHeight; } cases[] = {
        { "nothing", {}, "pitch", 24.0f },
        { "over the ring", { enterRing }, "mod depth", 22.0f },
        { "pressing the ring", { enterRing, pressRing }, "40%", 22.0f },
        { "ring released", { enterRing, pressRing, releaseRing }, "mod depth", 22.0f },
        { "ring left", { enterRing, exitRing }, "pitch", 24.0f },
        { "over the toggle", { enterToggle }, "mod dir", 22.0f },
        { "pressing the toggle", { enterToggle, pressToggle }, "mod dir", 22.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        for (auto step : c.steps)
        {
            switch (step)
            {
                case enterRing:   knob.mouseEnter (from (ring)); break;
                case pressRing:   knob.mouseDown (from (ring, leftButton)); break;
                case releaseRing: knob.mouseUp (from (ring)); break;
                case exitRing:    knob.mouseExit (from (ring)); break;
                case enterToggle: knob.mouseEnter (from (toggle)); break;
                case pressToggle: knob.mouseDown (from (toggle, leftButton)); break;
            }
        }

        EXPECT_TRUE (showsText (c.text, c.fontHeight));

        // Back to idle for the next case.
        knob.mouseUp (from (ring));
        // One knob serves all the cases, so whatever a case entered is left again here. Otherwise
        // a leftover hover would decide the next text.
        knob.mouseExit (from (ring));
        knob.mouseExit (from (toggle));
    }
}

// The knob's mouse handlers get both its own events and those of the linked controls, so they must
// tell them apart. Taken as its own, the drag of 88 pixels would cost about a third of the range,
// at 250 pixels for the whole.
TEST_F (LinkedKnob, EventsOfLinkedControlsDoNotMoveTheKnob)
{
    const auto before = knob.getValue();
    knob.mouseDown (from (ring, leftButton));
    knob.mouseDrag (mouseAt (ring, { 2.0f, 90.0f }, leftButton, 1, &ring));
    knob.mouseWheelMove (from (ring), juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    knob.mouseDoubleClick (from (ring));

    EXPECT_EQ (knob.getValue(), before);
}
