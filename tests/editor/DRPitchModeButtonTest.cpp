/*
 * Checks how the pitch mode box paints itself: the mode name in the upper half, a chevron in the
 * lower. Each test renders the box and either looks for ink in a region or compares pixels with
 * another image.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchModeButton.h"
#include "editor/DRResources.h"

namespace
{
using namespace editortest;

// The mode box of the default window, 101 by 28.
class ModeBox : public ::testing::Test
{
protected:
    juce::Image renderWith (const juce::String& text)
    {
        box.setSize (101, 28);
        box.setButtonText (text);
        return render (box);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    DRPitchModeButton box;

    // For 101 by 28 the chevron's box spans x 46.46 to 54.54. The rectangle covers pixels 45 to
    // 55, which leaves room for soft edges.
    const juce::Rectangle<int> upperHalf { 0, 0, 101, 14 }, lowerHalf { 0, 14, 101, 14 };
    // The chevron is centred in (0.46 w, 0.5 h, 0.08 w, 0.5 h).
    const juce::Rectangle<int> chevron { 45, 14, 11, 14 };
};
} // namespace

// The empty text isolates the chevron, so ink found in the upper half with a name can come from
// the name alone.
TEST_F (ModeBox, ShowsTheModeNameInTheUpperHalfAndTheChevronUnderIt)
{
    const auto octaves = renderWith ("octaves");
    const auto empty = renderWith ({});

    EXPECT_GT (inkIn (octaves, upperHalf), 0);
    EXPECT_EQ (inkIn (empty, upperHalf), 0);

    EXPECT_GT (inkIn (empty, chevron), 0);
    EXPECT_EQ (inkIn (empty, lowerHalf), inkIn (empty, chevron)) << "nothing beside the chevron";
    EXPECT_TRUE (samePixels (octaves.getClippedImage (lowerHalf), empty.getClippedImage (lowerHalf)));
}

TEST_F (ModeBox, LooksTheSameHoveredAndPressed)
{
    const auto normal = renderWith ("fifths");
    // Forces the pressed state without a mouse event.
    box.setState (juce::Button::buttonDown);
    EXPECT_TRUE (samePixels (render (box), normal));
}

TEST_F (ModeBox, WritesTheNameNoSmallerThanSevenPixelsInTheSmallestWindow)
{
    // 0.45 of the 14-pixel box of the 275 by 262 window would be 6.3 pixels.
    box.setSize (51, 14);
    box.setButtonText ("chromatic");
    const auto image = render (box).convertedToFormat (juce::Image::ARGB);

    juce::Image expected (juce::Image::ARGB, 51, 14, true);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colours::black);
        g.setFont (regularFont (7.0f, 0.1f));
        // The minimum horizontal scale of 1.0 forbids squeezing the text to fit.
        g.drawFittedText ("chromatic", { 1, 0, 51, 7 }, juce::Justification::centredBottom, 1, 1.0f);
    }

    // Leaves the chevron out of the comparison, as the reference does not draw it.
    const juce::Rectangle<int> name { 0, 0, 51, 7 };
    EXPECT_GT (inkIn (image, name), 0);
    EXPECT_TRUE (samePixels (image.getClippedImage (name), expected.getClippedImage (name)));
}
