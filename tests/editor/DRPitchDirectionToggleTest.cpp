/*
 * Checks the two-arrow toggle that chooses a direction, both its clicks and its drawing. The
 * fixture records what onChange reports in written, so a test sees the order of the changes and
 * their number. Direction 0 lights both arrows, 1 the left and 2 the right.
 */
#include "EditorTestSupport.h"

#include "editor/DRPitchDirectionToggle.h"

#include <vector>

namespace
{
using namespace editortest;

class Toggle : public ::testing::Test
{
protected:
    Toggle()
    {
        // Twice the default size, so that the arrows' insides are whole pixels.
        toggle.setSize (68, 38);
        toggle.onChange = [this] (int direction) { written.push_back (direction); };
    }

    void click()
    {
        // A click is a press and a release at the same spot, and adds one entry to written.
        toggle.mouseDown (mouseAt (toggle, { 30.0f, 19.0f }, leftButton));
        toggle.mouseUp (mouseAt (toggle, { 30.0f, 19.0f }));
    }

    juce::ScopedJuceInitialiser_GUI gui;
    DRPitchDirectionToggle toggle;
    std::vector<int> written;
};
} // namespace

TEST_F (Toggle, ThreeClicksCycleThroughEveryDirectionBackToTheStart)
{
    toggle.direction = 0;

    click();
    click();
    click();

    // The exact list also rules out a second report for the same click.
    EXPECT_EQ (written, (std::vector<int> { 1, 2, 0 }));
    EXPECT_EQ (toggle.direction, 0);
}

TEST_F (Toggle, StartsAtRight)
{
    // From the initial 2 the cycle wraps to 0; a start at 0 would report 1.
    click();
    EXPECT_EQ (written, std::vector<int> { 0 });
}

TEST_F (Toggle, LightsTheArrowsOfItsDirection)
{
    // The middles of the left arrow's area (0.1 to 0.45 of the width) and of the right one's.
    const juce::Point<int> leftArrow { 18, 19 }, rightArrow { 49, 19 };
    const struct { int direction; bool leftLit, rightLit; } cases[] = {
        { 0, true, true }, { 1, true, false }, { 2, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.direction);
        toggle.direction = c.direction;
        const auto image = render (toggle);

        EXPECT_TRUE (pixelIs (image, leftArrow, c.leftLit ? arrowActive : ringGrey));
        EXPECT_TRUE (pixelIs (image, rightArrow, c.rightLit ? arrowActive : ringGrey));
        // The gap between the arrows stays clear in each direction.
        EXPECT_TRUE (pixelIs (image, { 34, 19 }, juce::Colours::transparentBlack));
    }
}
