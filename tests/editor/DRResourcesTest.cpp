/*
 * Checks the shared font and the icon and logo drawables the editor draws with. Identity is tested
 * by comparing pointers from repeated calls, so a resource parsed anew on each call would fail.
 * Colours are tested by rendering a drawable and picking out its darkest opaque pixel, which then
 * goes into comparisons with expected colours and into contrast ratios.
 */
#include "EditorTestSupport.h"

#include "editor/DRResources.h"

#include <functional>

namespace
{
using namespace editortest;

class Resources : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI gui;
};

// The colour of the figure: the darkest opaque pixel of the drawable rendered on transparency.
juce::Colour figureColour (const juce::Drawable& drawable)
{
    // Starts out transparent, so whatever the drawable leaves uncovered has alpha 0 and is skipped
    // below.
    juce::Image image (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (image);
        drawable.drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }

    juce::Colour darkest;
    // Brightness is at most 1, so the first opaque pixel always replaces this. Pixels with partial
    // alpha, such as smoothed edges, are ignored. Without a single opaque pixel the result is the
    // default colour, transparent black.
    auto bestBrightness = 2.0f;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() == 255 && c.getBrightness() < bestBrightness)
                bestBrightness = c.getBrightness(), darkest = c;

    return darkest;
}

struct IconCase
{
    const char* name;
    std::function<const juce::Drawable* (bool)> icon;
    juce::Colour on, off;
};

// The flag passed to an icon function means on or off for the toggles and active or inactive for
// the arrows.
const IconCase iconCases[] = {
    { "freeze", freezeIcon, juce::Colours::black, offGrey },
    { "reverse", reverseIcon, juce::Colours::black, offGrey },
    { "left arrow", leftArrowIcon, arrowActive, ringGrey },
    { "right arrow", rightArrowIcon, arrowActive, ringGrey },
};
} // namespace

TEST_F (Resources, FontIsTheEmbeddedFaceSharedByEveryCall)
{
    const auto small = regularFont (12.0f, 0.0f);
    const auto large = regularFont (40.0f, 0.2f);

    EXPECT_EQ (small.getTypefacePtr().get(), large.getTypefacePtr().get());
    EXPECT_EQ (small.getTypefaceName(), "Metropolis");
    EXPECT_FLOAT_EQ (large.getHeight(), 40.0f);
    EXPECT_FLOAT_EQ (large.getExtraKerningFactor(), 0.2f);
}

// JUCE keeps font heights at 0.1 or more, so asking for 0.05 yields 0.1.
TEST_F (Resources, FontHeightIsKeptAboveTheFrameworksMinimum)
{
    EXPECT_FLOAT_EQ (regularFont (0.05f, 0.1f).getHeight(), 0.1f);
}

// The two states must be different objects, and asking again must return the same ones. The
// pointers are not deleted here: the caller does not own them.
TEST_F (Resources, IconPairsAreTwoDrawablesParsedOnce)
{
    for (const auto& c : iconCases)
    {
        SCOPED_TRACE (c.name);
        const auto* on = c.icon (true);
        const auto* off = c.icon (false);

        ASSERT_NE (on, nullptr);
        ASSERT_NE (off, nullptr);
        EXPECT_NE (on, off);
        EXPECT_EQ (c.icon (true), on);
        EXPECT_EQ (c.icon (false), off);
    }
}

TEST_F (Resources, IconsAreDrawnInTheirStateColours)
{
    for (const auto& c : iconCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (closeTo (figureColour (*c.icon (true)), c.on)) << figureColour (*c.icon (true)).toDisplayString (true);
        EXPECT_TRUE (closeTo (figureColour (*c.icon (false)), c.off)) << figureColour (*c.icon (false)).toDisplayString (true);
    }
}

TEST_F (Resources, OffIconsAndActiveArrowsStandOutByAtLeastThreeToOne)
{
    // An off toggle against the editor's grey, an active arrow against the grey and against the
    // inactive one beside it.
    for (auto* icon : { freezeIcon (false), reverseIcon (false) })
        EXPECT_GE (contrastRatio (figureColour (*icon), background), 3.0);

    for (auto* arrow : { leftArrowIcon, rightArrowIcon })
    {
        EXPECT_GE (contrastRatio (figureColour (*arrow (true)), background), 3.0);
        // Two arrows side by side must also differ from each other, not just from the panel.
        EXPECT_GE (contrastRatio (figureColour (*arrow (true)), figureColour (*arrow (false))), 3.0);
    }
}

TEST_F (Resources, SingleDrawablesAreParsedOnce)
{
    // The null check comes first because two null pointers would compare equal below.
    ASSERT_NE (logoDrawable(), nullptr);
    EXPECT_EQ (logoDrawable(), logoDrawable());
    ASSERT_NE (chevronIcon(), nullptr);
    EXPECT_EQ (chevronIcon(), chevronIcon());
}

TEST_F (Resources, LogoFillsItsSquare)
{
    // The header stretches the logo's figure onto the logo button: a figure smaller than its
    // square would come out distorted.
    EXPECT_EQ (logoDrawable()->getDrawableBounds().getSmallestIntegerContainer(), juce::Rectangle<int> (0, 0, 40, 40));
}
