/*
 * Pins down the editor at its default size: where each child lies, what is painted and which
 * component is in front. A table of accessors and rectangles drives one parameterised test for the
 * positions. The other tests share a fixture that opens the window first; several of them render
 * it and compare the pixels with colours or with a reference picture drawn here from a font, a box
 * and a ground colour.
 */
#include "EditorFixture.h"

#include <BinaryData.h>

#include <functional>

namespace
{
using namespace editortest;

using ChildOf = std::function<juce::Component& (DREditor&)>;

// One row per child. The child is given as a function because no editor exists yet when the table
// is built; each test applies it to the window it has just opened. Bounds are relative to the
// child's parent, so the rows for the about overlay's buttons count from the overlay's corner: its
// back button at y 287 sits at 74 + 287 = 361 in the window.
struct ChildCase
{
    const char* name;
    ChildOf child;
    juce::Rectangle<int> bounds; // in the 550 by 525 window
};

// Each product of a proportion and the window size rounds to the nearest pixel, ties to even:
// the grain-count slider's y is 199.5, the overlay's y 73.5 and its height 451.5.
const ChildCase childCases[] = {
    { "iconButton", [] (DREditor& e) -> juce::Component& { return e.iconButton; }, { 11, 16, 41, 40 } },
    { "logoButton", [] (DREditor& e) -> juce::Component& { return e.logoButton; }, { 490, 14, 46, 46 } },
    { "freezeButton", [] (DREditor& e) -> juce::Component& { return *e.freezeButton; }, { 76, 117, 48, 47 } },
    { "reverseButton", [] (DREditor& e) -> juce::Component& { return *e.reverseButton; }, { 426, 117, 48, 47 } },
    { "grainDisplay", [] (DREditor& e) -> juce::Component& { return *e.grainDisplay; }, { 126, 101, 296, 80 } },
    { "grainCountSlider", [] (DREditor& e) -> juce::Component& { return *e.grainCountSlider; }, { 99, 200, 352, 37 } },
    { "sizeSlider", [] (DREditor& e) -> juce::Component& { return *e.sizeSlider; }, { 32, 242, 133, 100 } },
    { "pitchSlider", [] (DREditor& e) -> juce::Component& { return *e.pitchSlider; }, { 186, 242, 177, 100 } },
    { "pitchRandomRing", [] (DREditor& e) -> juce::Component& { return *e.pitchRandomRing; }, { 186, 242, 177, 100 } },
    { "pitchDirectionToggle", [] (DREditor& e) -> juce::Component& { return *e.pitchDirectionToggle; }, { 311, 274, 34, 19 } },
    { "pitchModeButton", [] (DREditor& e) -> juce::Component& { return *e.pitchModeButton; }, { 224, 347, 101, 28 } },
    { "shapeSlider", [] (DREditor& e) -> juce::Component& { return *e.shapeSlider; }, { 385, 242, 133, 100 } },
    { "feedbackSlider", [] (DREditor& e) -> juce::Component& { return *e.feedbackSlider; }, { 32, 385, 133, 100 } },
    { "spaceSlider", [] (DREditor& e) -> juce::Component& { return *e.spaceSlider; }, { 208, 385, 133, 100 } },
    { "mixSlider", [] (DREditor& e) -> juce::Component& { return *e.mixSlider; }, { 385, 385, 133, 100 } },
    { "pitchModeMenu", [] (DREditor& e) -> juce::Component& { return *e.pitchModeMenu; }, { 0, 0, 550, 525 } },
    { "about", [] (DREditor& e) -> juce::Component& { return *e.about; }, { 0, 74, 550, 452 } },
    { "about's backButton", [] (DREditor& e) -> juce::Component& { return e.about->backButton; }, { 219, 287, 111, 58 } },
    { "about's linkButton", [] (DREditor& e) -> juce::Component& { return e.about->linkButton; }, { 0, 228, 550, 32 } },
};

// Has no set-up of its own, so the test opens the window itself before it asks for the child.
class ChildBounds : public WithEditor,
                    public ::testing::WithParamInterface<ChildCase>
{
};

TEST_P (ChildBounds, FollowTheProportionsOfTheWindow)
{
    auto& e = open();
    EXPECT_EQ (GetParam().child (e).getBounds(), GetParam().bounds);
}

// GoogleTest wants letters, digits or underscores in a test name and no name twice. Other
// characters are dropped, so "about's backButton" becomes "aboutsbackButton"; a new row must still
// differ from the others after that.
INSTANTIATE_TEST_SUITE_P (DefaultWindow, ChildBounds, ::testing::ValuesIn (childCases),
                          [] (const auto& info)
                          { return juce::String (info.param.name).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").toStdString(); });

class DefaultWindow : public WithEditor
{
protected:
    void SetUp() override { open(); }

    // The same text drawn the way the window is meant to draw it, on the same ground.
    static juce::Image reference (juce::Rectangle<int> size, juce::Colour ground, const juce::Font& font,
                                  const juce::String& text, juce::Rectangle<int> box, juce::Justification justification)
    {
        // The picture is ARGB, which is why the tests convert a rendered window to that format
        // before they compare the two.
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (ground);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        // One line at a minimum scale of 1.0: the text may not be squeezed to fit, so a wrong font
        // size or box shows up as a difference.
        g.drawFittedText (text, box, justification, 1, 1.0f);
        return image;
    }

    // Builds the font from the embedded Metropolis Light data, so the result does not hang on the
    // fonts installed. The kerning is a share of the height: 0.1 at 27 pixels adds 2.7 pixels to
    // each character.
    static juce::Font light (float height, float kerning)
    {
        juce::Font font (juce::Typeface::createSystemTypefaceFor (BinaryData::MetropolisLight_otf,
                                                                   (size_t) BinaryData::MetropolisLight_otfSize));
        font.setHeight (height);
        return font.withExtraKerningFactor (kerning);
    }
};

TEST_F (DefaultWindow, TheHeaderBandCoversTheTop14PercentInTheAccentColour)
{
    const auto image = render (*editor);

    // 14 % of 525 is 73.5: row 73 is half covered.
    for (const auto x : { 0, 58, 300, 480, 549 })
    {
        // The sampled rows pass above and below the title box (rows 14 to 57) and both icons, so
        // only the band's own colour is met at each x.
        EXPECT_TRUE (pixelIs (image, { x, 0 }, face));
        EXPECT_TRUE (pixelIs (image, { x, 72 }, face));
        // The half-covered row is a blend, so it may match neither the band nor the background.
        EXPECT_FALSE (closeTo (image.getPixelAt (x, 73), face));
        EXPECT_FALSE (closeTo (image.getPixelAt (x, 73), background));
        EXPECT_TRUE (pixelIs (image, { x, 74 }, background));
    }
}

TEST_F (DefaultWindow, TheTitleIsDrawnInTheLightFace27PixelsHigh)
{
    // The title's area is cut out of the window, so the reference is drawn in a box of the same
    // size moved to the origin.
    const juce::Rectangle<int> titleBox { 61, 14, 415, 44 };
    const auto image = render (*editor).getClippedImage (titleBox);
    const auto expected = reference (titleBox.withZeroOrigin(), face, light (27.0f, 0.1f), "DRISSEL",
                                     titleBox.withZeroOrigin(), juce::Justification::centredLeft);

    EXPECT_GT (inkIn (image, image.getBounds()), 0);
    EXPECT_TRUE (samePixels (image.convertedToFormat (juce::Image::ARGB), expected));
}

TEST_F (DefaultWindow, TheDotIconAndTheLogoAreDrawnUnderTheirClickAreas)
{
    const auto image = render (*editor);

    for (auto* button : { &editor->iconButton, &editor->logoButton })
    {
        // With an alpha of 0 the buttons paint nothing, yet they still take clicks. The ink found
        // within their bounds must therefore come from the editor's own painting.
        EXPECT_EQ (button->getAlpha(), 0.0f);
        EXPECT_GT (inkIn (image, button->getBounds()), 20);
    }
}

TEST_F (DefaultWindow, TheOverlaysLieOverEveryControlAndThePitchKnobOverItsRing)
{
    // JUCE paints children in list order, so a higher index lies further in front. This matters
    // most for the knob and its ring, which have the same bounds: only the order puts the knob on
    // top.
    const auto& children = editor->getChildren();
    const auto position = [&children] (juce::Component* c) { return children.indexOf (c); };

    EXPECT_GT (position (editor->pitchSlider.get()), position (editor->pitchRandomRing.get()));
    EXPECT_GT (position (editor->about.get()), position (editor->pitchModeMenu.get()));
    EXPECT_GT (position (editor->pitchModeMenu.get()), position (editor->mixSlider.get()));
    EXPECT_FALSE (editor->about->isVisible());
    EXPECT_FALSE (editor->pitchModeMenu->isVisible());

    // The knob's disc takes the press; the rest of the area belongs to the ring under it.
    const auto centre = editor->pitchSlider->getBounds().getTopLeft() + juce::Point<int> (88, 30);
    EXPECT_EQ (editor->getComponentAt (centre), editor->pitchSlider.get());
    // 27 pixels up from the knob's centre is 3 pixels below the top edge of the shared area,
    // outside the disc. The knob has to decline that point for the ring behind it to get the
    // press.
    EXPECT_EQ (editor->getComponentAt (centre + juce::Point<int> (0, -27)), editor->pitchRandomRing.get());
}

TEST_F (DefaultWindow, TheImageButtonsInsetTheirIconsBy15PercentOfTheirHeight)
{
    // 15 % of 47 is 7.05.
    EXPECT_EQ (editor->freezeButton->getEdgeIndent(), 7);
    EXPECT_EQ (editor->reverseButton->getEdgeIndent(), 7);
}

TEST_F (DefaultWindow, TheAboutOverlayShowsVersionAndAddressInA22Point6PixelFont)
{
    editor->about->setVisible (true);
    const auto overlay = render (*editor->about);
    // Inside the frame, which crosses these rows near both edges.
    const juce::Rectangle<int> inside { 20, 0, 510, 32 };

    struct Line
    {
        juce::String text;
        int top;
    };

    // The second line's box, y 228 and 32 high, equals the link button's bounds in the table
    // above, so the address is drawn exactly where it can be clicked.
    for (const auto& line : { Line { "version 1.0", 128 }, Line { juce::URL (DRISSEL_VENDOR_URL).getDomain(), 228 } })
    {
        const juce::Rectangle<int> box { 0, line.top, 550, 32 };
        const auto expected = reference (box.withZeroOrigin(), background, regularFont (22.6f, 0.2f), line.text,
                                         box.withZeroOrigin(), juce::Justification::centred);

        // The ink is counted in the reference; as the pictures must then be equal, the overlay has
        // the same amount. Only the inner part is compared, because the reference has no frame.
        EXPECT_GT (inkIn (expected, inside), 50) << line.text;
        EXPECT_TRUE (samePixels (overlay.getClippedImage (box).convertedToFormat (juce::Image::ARGB).getClippedImage (inside),
                                 expected.getClippedImage (inside)))
            << line.text;
    }

    EXPECT_FALSE (juce::URL (DRISSEL_VENDOR_URL).getDomain().contains ("/"));
}
} // namespace
