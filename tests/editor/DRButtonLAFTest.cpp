/*
 * Checks, pixel by pixel, how DRButtonLAF<40> paints a text button. The fixture attaches the look
 * to a button of fixed size and renders it in a chosen state; the tests then compare single pixels
 * with a colour, or the whole picture with one drawn by hand.
 */
#include "EditorTestSupport.h"

#include "editor/DRButtonLAF.h"

namespace
{
using namespace editortest;

// The about overlay's "back" button in the default window: 111 by 58.
class BackButtonLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.setLookAndFeel (&look);
        button.setSize (111, 58);
    }

    void TearDown() override { button.setLookAndFeel (nullptr); }

    juce::Image renderIn (juce::Button::ButtonState state)
    {
        button.setState (state);
        return render (button);
    }

    // Declared first, so JUCE is running before the look and the button are built and until both
    // are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    DRButtonLAF<40> look;
    juce::TextButton button { "back" };
};

struct StateCase
{
    juce::Button::ButtonState state;
    juce::Colour fill;
};

// Pressed: each channel of the accent colour times 1 / 1.4, truncated.
const StateCase stateCases[] = {
    { juce::Button::buttonNormal, face },
    { juce::Button::buttonOver, face },
    { juce::Button::buttonDown, juce::Colour (0xff5aa0af) },
};

TEST_F (BackButtonLook, FillsTheWholeButtonFlatDarkerOnlyWhilePressed)
{
    for (const auto& c : stateCases)
    {
        const auto image = renderIn (c.state);

        // The outermost pixels would give away rounded corners or an outline; the last point lies
        // at the left, at half height.
        for (const auto corner : { juce::Point<int> (0, 0), { 110, 0 }, { 0, 57 }, { 110, 57 }, { 8, 29 } })
            EXPECT_TRUE (pixelIs (image, corner, c.fill)) << "state " << (int) c.state;
    }
}

TEST_F (BackButtonLook, WritesItsTextOnceIn40PercentOfItsHeightNudgedRightByAFifthOfThat)
{
    const auto image = renderIn (juce::Button::buttonNormal);

    // 40 % of 58 is 23.2; the text box starts at 4.64, rounded to 5.
    juce::Image expected (juce::Image::ARGB, 111, 58, true);
    {
        juce::Graphics g (expected);
        g.fillAll (face);
        g.setColour (juce::Colours::black);
        g.setFont (regularFont (23.2f, 0.2f));
        g.drawFittedText ("back", { 5, 0, 106, 58 }, juce::Justification::centred, 1, 1.0f);
    }

    // Two blank pictures would match as well, so there must be ink first.
    EXPECT_GT (inkIn (image, image.getBounds()), 50);
    EXPECT_TRUE (samePixels (image.convertedToFormat (juce::Image::ARGB), expected));
}

TEST_F (BackButtonLook, HasItsOwnColourToFill)
{
    // Set after the look was attached, so the colour has to be read when painting.
    look.buttonColour = juce::Colours::orange;
    EXPECT_TRUE (pixelIs (renderIn (juce::Button::buttonNormal), { 1, 1 }, juce::Colours::orange));
}
} // namespace
