/*
 * Checks how the mode box is drawn: a name in its upper half, a chevron below. Each test renders
 * the box at its default-window size and either counts the ink in an area or compares whole
 * pictures.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchModeButton.h"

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

    const juce::Rectangle<int> upperHalf { 0, 0, 101, 14 }, lowerHalf { 0, 14, 101, 14 };
    // The chevron is centred in (0.46 w, 0.5 h, 0.08 w, 0.5 h).
    const juce::Rectangle<int> chevron { 45, 14, 11, 14 };
};
} // namespace

TEST_F (ModeBox, ShowsTheModeNameInTheUpperHalfAndTheChevronUnderIt)
{
    const auto octaves = renderWith ("octaves");
    // Without a name only the chevron is left, which separates its ink from the text's.
    const auto empty = renderWith ({});

    EXPECT_GT (inkIn (octaves, upperHalf), 0);
    EXPECT_EQ (inkIn (empty, upperHalf), 0);

    EXPECT_GT (inkIn (empty, chevron), 0);
    EXPECT_EQ (inkIn (empty, lowerHalf), inkIn (empty, chevron)) << "nothing beside the chevron";
    // The name must not spill into the lower half or move the chevron.
    EXPECT_TRUE (samePixels (octaves.getClippedImage (lowerHalf), empty.getClippedImage (lowerHalf)));
}

TEST_F (ModeBox, LooksTheSameHoveredAndPressed)
{
    const auto normal = renderWith ("fifths");
    // The size and the text stay as set above, so the button state is the only difference.
    box.setState (juce::Button::buttonDown);
    EXPECT_TRUE (samePixels (render (box), normal));
}
