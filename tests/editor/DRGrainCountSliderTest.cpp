/*
 * Checks the layout and the drawing of the grain-count slider inside a real editor window. The
 * fixture opens the editor, sets the count through its parameter and renders the slider to an
 * image. The tests then probe single pixels for the thumb and the track, and compare the number
 * under the thumb with text they draw themselves.
 */
#include "EditorFixture.h"

namespace
{
using namespace editortest;

// The grain-count slider of the default window, 352 by 37, on the "Grain Count" parameter.
class GrainCountSlider : public WithEditor
{
protected:
    void SetUp() override { open(); }

    juce::Slider& slider() { return *editor->grainCountSlider; }

    juce::Image renderAt (int count)
    {
        // The count goes through the parameter and not the slider's own setValue, so the link
        // between the two is tested as well.
        setPlain (ParameterIDs::grainCount, (float) count);
        return render (slider());
    }
};

TEST_F (GrainCountSlider, LaysTheTrackOutInTheTopHalfInsetByItsHeight)
{
    ASSERT_EQ (slider().getLocalBounds(), juce::Rectangle<int> (0, 0, 352, 37));

    const auto layout = slider().getLookAndFeel().getSliderLayout (slider());
    // 18.5 rounds to the even 18.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (37, 0, 278, 18));
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 18, 352, 18));
}

struct ThumbCase
{
    int count;
    int centreX; // the thumb's centre runs from 37 to 315
};

// The centre is 37 + 278 * count / 64, so 32 gives 37 + 139 = 176.
const ThumbCase thumbCases[] = { { 0, 37 }, { 32, 176 }, { 64, 315 } };

TEST_F (GrainCountSlider, DrawsABlackThumbWithTheCountUnderIt)
{
    for (const auto& c : thumbCases)
    {
        const auto image = renderAt (c.count);

        // An 18-pixel disc centred on the position, on a track 2.16 pixels thick.
        EXPECT_TRUE (pixelIs (image, { c.centreX, 3 }, juce::Colours::black)) << c.count;
        EXPECT_TRUE (pixelIs (image, { c.centreX + 7, 9 }, juce::Colours::black)) << c.count;
        // 12 pixels from the centre is past the disc's radius of 9, and row 3 is above the track,
        // so nothing may be drawn here.
        EXPECT_EQ (image.getPixelAt (c.centreX + 12, 3).getAlpha(), 0) << c.count;

        // The count in a 16.2-pixel font, centred under the thumb.
        const juce::Rectangle<int> under { c.centreX - 30, 18, 60, 19 };
        juce::Image expected (juce::Image::ARGB, 352, 37, true);
        {
            juce::Graphics g (expected);
            g.setColour (juce::Colours::black);
            g.setFont (regularFont (16.2f, 0.1f));
            // This box is 574 wide and starts 287 left of the thumb's centre, so its middle is the
            // thumb even where it runs past the image's edges.
            g.drawFittedText (juce::String (c.count), { c.centreX - 9 - 278, 18, 574, 18 },
                              juce::Justification::centred, 1, 1.0f);
        }
        // Two blank areas would also be equal, so the number has to leave some ink before the
        // comparison means anything.
        EXPECT_GT (inkIn (image, under), 10) << c.count;
        EXPECT_TRUE (samePixels (image.getClippedImage (under).convertedToFormat (juce::Image::ARGB),
                                 expected.getClippedImage (under)))
            << c.count;
    }
}

TEST_F (GrainCountSlider, TheTrackIsAThinBarAcrossTheSliderBounds)
{
    const auto image = renderAt (0);

    // At count 0 the thumb covers 28 to 46, which leaves these columns to the track alone.
    for (const auto x : { 60, 200, 300 })
    {
        EXPECT_TRUE (pixelIs (image, { x, 9 }, juce::Colours::black)) << x;
        EXPECT_EQ (image.getPixelAt (x, 6).getAlpha(), 0) << x;
        EXPECT_EQ (image.getPixelAt (x, 12).getAlpha(), 0) << x;
    }

    EXPECT_EQ (image.getPixelAt (320, 9).getAlpha(), 0) << "the track ends with the slider bounds";
}
} // namespace
