/*
 * Checks the grain display, a panel of 64 dots, by writing levels into a feed, firing the dots'
 * timer callbacks by hand and reading pixels from rendered images. A level takes a fixed path:
 * feed, then a tick that gives the dot a new target in decibels, then three paints over which the
 * dot ramps to it. The tests that read settled pixels therefore keep the order feed, tick, paint.
 * Exact dot pictures are compared with a reference drawn here from plain shapes and literal
 * alphas, with a small tolerance for rounding.
 */
#include "EditorTestSupport.h"

#include "editor/DRGrainsGrain.h"
#include "engine/DRGrainLevelFeed.h"

#include <cmath>
#include <vector>

namespace
{
using namespace editortest;

// Indexed by row from the top. With 16 dots to a row, slot 31 has index 31 / 16 = 1.
const juce::Colour rowColours[] { juce::Colour (0xffa6e9ff), juce::Colour (0xffd7c7f1), juce::Colour (0xfff1e8c7),
                                  juce::Colour (0xffc7f1d5) };

// The display of the default window, 296 by 80, on a feed the test writes.
class GrainDisplay : public ::testing::Test
{
protected:
    // The dots get their bounds here, so centreOf() is meaningful in the test bodies.
    void SetUp() override
    {
        display.setSize (296, 80);
        render (display); // lays the dots out
    }

    // Writes the levels first and the size last, so the size never covers a slot this call has not
    // written. Slots past the new size keep their old values in the feed: after 20 and then 10
    // levels, slot 15 must go dark because of the size alone.
    void feed (const std::vector<float>& levels)
    {
        for (size_t i = 0; i < levels.size(); ++i)
            levelFeed.setLevel ((int) i, levels[i]);
        levelFeed.setSize ((int) levels.size());
    }

    // Calls the callbacks directly, so a test decides when the dots read the feed and needs
    // neither a message loop nor a wait of 25 ms.
    void tick()
    {
        for (auto& grain : display.grains)
            grain->timerCallback();
    }

    // A tick, then the three paints in which every dot reaches its new level.
    juce::Image settle()
    {
        tick();
        juce::Image image;
        for (int paint = 0; paint < 3; ++paint)
            image = render (display);
        return image;
    }

    // The bounds are relative to the dot's parent, so the result indexes images of the display,
    // not images of a single dot.
    juce::Point<int> centreOf (int slot) { return display.grains[(size_t) slot]->getBounds().getCentre(); }

    // An exact comparison with opaque black, so a very dim dot still counts as lit. A playing
    // grain at -80 dB has a core alpha of 51 and is lit; a freed slot has to fade out completely
    // to count as dark.
    bool isLit (const juce::Image& image, int slot) { return image.getPixelAt (centreOf (slot).x, centreOf (slot).y) != juce::Colours::black; }

    int litDots (const juce::Image& image)
    {
        int lit = 0;
        for (int slot = 0; slot < 64; ++slot)
            lit += isLit (image, slot) ? 1 : 0;
        return lit;
    }

    // The order of these members matters: JUCE is up before the display is built and goes down
    // after it, and the feed outlives the display constructed on it.
    juce::ScopedJuceInitialiser_GUI gui;
    DRGrainLevelFeed levelFeed;
    DRGrains display { levelFeed };
};

TEST_F (GrainDisplay, Has64DotsIn16ColumnsAnd4RowsInsideTheFrame)
{
    ASSERT_EQ (display.grains.size(), 64u);

    // For 296 by 80 the expected union works out as 0.03 * 296 = 8.88 to 9, 0.05 * 80 = 4, 0.94 *
    // 296 = 278.24 to 278 and 0.9 * 80 = 72.
    juce::Rectangle<int> covered;
    for (int slot = 0; slot < 64; ++slot)
    {
        const auto& grain = *display.grains[(size_t) slot];
        EXPECT_EQ (grain.index, slot);
        EXPECT_TRUE (grain.isOpaque());
        EXPECT_TRUE (grain.isVisible());
        EXPECT_TRUE (grain.isTimerRunning());
        EXPECT_EQ (grain.getTimerInterval(), 25);
        covered = slot == 0 ? grain.getBounds() : covered.getUnion (grain.getBounds());
    }

    // (0.03 w, 0.05 h, 0.94 w, 0.9 h), each rounded.
    EXPECT_EQ (covered, juce::Rectangle<int> (9, 4, 278, 72));
    // Slots run along a row first: 1 lies right of 0, 16 starts the second row and lies straight
    // below 0.
    EXPECT_LT (display.grains[0]->getX(), display.grains[1]->getX());
    EXPECT_LT (display.grains[15]->getY(), display.grains[16]->getY());
    EXPECT_EQ (display.grains[0]->getX(), display.grains[16]->getX());
}

// The corner pixels are grey because the rounding cuts them off, while the middle of the top edge
// is already panel. The point (4, 40) lies in the margin left of the first dot, which starts at x
// = 9.
TEST_F (GrainDisplay, IsARoundedBlackPanelOnTheEditorsGrey)
{
    const auto image = render (display);
    EXPECT_TRUE (display.isOpaque());
    EXPECT_TRUE (pixelIs (image, { 0, 0 }, background));
    EXPECT_TRUE (pixelIs (image, { 295, 79 }, background));
    EXPECT_TRUE (pixelIs (image, { 148, 0 }, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, { 4, 40 }, juce::Colours::black));
}

// Nothing is fed and no tick is fired, so this sees the level a dot is constructed with. Other
// tests here rely on it to paint a dot at 0 dB without a feed.
TEST_F (GrainDisplay, EveryDotShowsFullLevelUntilItsFirstTick)
{
    EXPECT_EQ (litDots (render (display)), 64);
}

TEST_F (GrainDisplay, TheNumberOfLitDotsFollowsTheNumberOfPlayingGrains)
{
    // The counts go up and down, so slots have to light up again as well as go dark, and both the
    // full and the empty display occur.
    for (const auto playing : { 10, 64, 0, 33, 1 })
    {
        feed (std::vector<float> ((size_t) playing, 0.5f));
        const auto image = settle();

        EXPECT_EQ (litDots (image), playing);
        // Together with the count above, this proves that the lit dots are exactly the first ones
        // and not some other set of the same size.
        for (int slot = 0; slot < playing; ++slot)
            EXPECT_TRUE (isLit (image, slot)) << "slot " << slot << " of " << playing;
    }
}

struct RowCase
{
    int slot;
    juce::Colour colour;
};

// The first and the last slot of each row, where a wrong row length would show.
const RowCase rowCases[] = { { 0, rowColours[0] },  { 15, rowColours[0] }, { 16, rowColours[1] },
                             { 31, rowColours[1] }, { 32, rowColours[2] }, { 47, rowColours[2] },
                             { 48, rowColours[3] }, { 63, rowColours[3] } };

// At 0 dB the core is opaque, so the pixel at the centre is the row colour itself, with no black
// mixed in.
TEST_F (GrainDisplay, EachRowHasItsColour)
{
    feed (std::vector<float> (64, 1.0f));
    const auto image = settle();

    for (const auto& c : rowCases)
        EXPECT_TRUE (pixelIs (image, centreOf (c.slot), c.colour)) << "slot " << c.slot;
}

struct LevelCase
{
    float feedValue;
    float decibels;
};

// Playing grains show -80 to 0 dB; nothing below -80, nothing above full scale.
const LevelCase levelCases[] = {
    { 1.0f, 0.0f },       { 4.0f, 0.0f },       { 0.1f, -20.0f },   { 1.0e-4f, -80.0f }, { 1.0e-6f, -80.0f },
    { 0.0f, -80.0f },     { -0.5f, -80.0f },    { std::nanf (""), -80.0f },
};

// Decibels are 20 * log10 of the feed value: 0.1 gives -20 and 1.0e-4 gives -80. 1.0e-6 would give
// -120 and is held at -80, as are zero, negative values and NaN. A playing but silent grain thus
// stays apart from an empty slot at -100. The target is read rather than the current value, so no
// paints are needed.
TEST_F (GrainDisplay, APlayingGrainShowsItsPeakBetweenMinus80And0Decibels)
{
    for (const auto& c : levelCases)
    {
        feed ({ c.feedValue });
        tick();
        EXPECT_NEAR (display.grains[0]->level.getTargetValue(), c.decibels, 1.0e-4f) << c.feedValue;
        EXPECT_EQ (display.grains[1]->level.getTargetValue(), -100.0f) << "a slot without a grain goes dark";
    }
}

// A dot painted at a level: black, the glow around the dot, the core on top. The alphas are
// spelled out as numbers, not computed the way the display computes them.
juce::Image expectedDot (int side, juce::Colour colour, juce::uint8 glowAlpha, juce::uint8 coreAlpha)
{
    // Side 40 gives a glow disc of radius 12 (20 less 0.2 * 40), a blur of 8 and a core of radius
    // 8 (20 less 0.3 * 40). The core must be drawn after the glow, which would otherwise tint it.
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);

    const auto s = (float) side;
    juce::Path halo;
    halo.addEllipse (juce::Rectangle<float> (s, s).reduced (0.2f * s));
    juce::DropShadow (colour.brighter (0.33f).withAlpha (glowAlpha), juce::roundToInt (0.2f * s), {}).drawForPath (g, halo);

    g.setColour (colour.withAlpha (coreAlpha));
    g.fillEllipse (juce::Rectangle<float> (s, s).reduced (0.3f * s));
    return image;
}

// Largest difference of any channel of any pixel: blending a prepared image and filling a shape
// round differently, by a unit or two.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    // Both images must have the same size, since the loops run over the first one; the callers
    // assert equal bounds before they call.
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            // The channels are 8-bit values, but their subtraction is done in int, so a negative
            // difference does not wrap around.
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto d : { p.getAlpha() - q.getAlpha(), p.getRed() - q.getRed(), p.getGreen() - q.getGreen(),
                                  p.getBlue() - q.getBlue() })
                largest = std::max (largest, std::abs (d));
        }
    return largest;
}

struct AlphaCase
{
    float feedValue;
    juce::uint8 glowAlpha, coreAlpha;
};

// -80 dB lies at 0.2 of the range -100..0: the core at 0.2, the glow at 0.2^4.265, under 1/255.
const AlphaCase alphaCases[] = { { 1.0f, 255, 255 }, { 1.0e-5f, 0, 51 } };

// The feed value 1.0e-5 is -100 dB and is held at -80, which gives the core 0.2 * 255 = 51 and
// rounds the glow to 0.
TEST_F (GrainDisplay, CoreAndGlowHaveTheirAlphasAtTheEndsOfTheRange)
{
    auto& grain = *display.grains[5];
    grain.setSize (40, 40);

    for (const auto& c : alphaCases)
    {
        // Six levels make slot 5 the last playing one. With fewer it would count as free and head
        // for -100.
        feed (std::vector<float> (6, c.feedValue));
        grain.timerCallback();
        // Two paints here and the one below make up the three that the ramp takes.
        for (int paint = 0; paint < 2; ++paint)
            render (grain);

        const auto image = render (grain).convertedToFormat (juce::Image::ARGB);
        const auto expected = expectedDot (40, rowColours[0], c.glowAlpha, c.coreAlpha);
        ASSERT_EQ (image.getBounds(), expected.getBounds());
        EXPECT_LE (largestDifference (image, expected), 2) << c.feedValue;
    }
}

// Going from 40 to 24 and back to 40 catches a dot that keeps a picture made for an earlier size,
// whether larger or smaller.
TEST_F (GrainDisplay, ADotDrawnAtOneSizeIsRedrawnAtTheNext)
{
    auto& grain = *display.grains[0];

    for (const auto side : { 40, 24, 40 })
    {
        grain.setSize (side, side);
        const auto image = render (grain).convertedToFormat (juce::Image::ARGB); // 0 dB before any tick
        const auto expected = expectedDot (side, rowColours[0], 255, 255);
        ASSERT_EQ (image.getBounds(), expected.getBounds());
        EXPECT_LE (largestDifference (image, expected), 2) << side;
    }
}

TEST_F (GrainDisplay, ADotOnAScreenScaledByTwoIsDrawnInTheScreensPixels)
{
    // A dot of 20 by 20 on a display scaled by 2 is the dot of 40 by 40 pixels, not the one of
    // 20 enlarged: its edges as sharp as its own pixels allow.
    auto& grain = *display.grains[0];
    grain.setSize (20, 20);
    render (grain); // at 1x first, so the dot must notice the new scale

    // The scale is side / 20, so 2 and then 4. The snapshot has side by side pixels and is
    // compared with a dot drawn at that size directly.
    for (const auto side : { 40, 80 })
    {
        const auto image = grain.createComponentSnapshot (grain.getLocalBounds(), true, (float) side / 20.0f)
                               .convertedToFormat (juce::Image::ARGB);
        const auto expected = expectedDot (side, rowColours[0], 255, 255);
        ASSERT_EQ (image.getBounds(), expected.getBounds());
        EXPECT_LE (largestDifference (image, expected), 2) << side;
    }
}

// The pixel (20, 10) is about 10 above the middle, past the core but inside the glow's disc:
// bright, yet not the core colour. The pixel (2, 2) is about 25 away, beyond the 12 + 8 = 20 that
// the glow can reach.
TEST_F (GrainDisplay, TheGlowReachesBeyondTheCore)
{
    auto& grain = *display.grains[0];
    grain.setSize (40, 40);
    feed ({ 1.0f });
    tick();
    juce::Image image;
    for (int paint = 0; paint < 3; ++paint)
        image = render (grain);

    // The core ends 8 pixels from the middle, the glow's disc at 12 and its blur 8 further out.
    EXPECT_FALSE (closeTo (image.getPixelAt (20, 10), rowColours[0]));
    EXPECT_GT (image.getPixelAt (20, 10).getBrightness(), 0.5f);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::black);
}

TEST_F (GrainDisplay, FreedSlotsFadeToDarkOverThreePaints)
{
    // Slot 15 is brought to full level first, so that the fade has somewhere to fall from.
    feed (std::vector<float> (20, 1.0f));
    settle();

    feed (std::vector<float> (10, 1.0f));
    tick();

    // Above the highest possible brightness of 1, so the first paint passes the comparison
    // whatever it shows.
    float previous = 2.0f;
    juce::Image image;
    for (int paint = 0; paint < 3; ++paint)
    {
        image = render (display);
        const auto brightness = image.getPixelAt (centreOf (15).x, centreOf (15).y).getBrightness();
        EXPECT_LT (brightness, previous) << "paint " << paint;
        previous = brightness;
    }

    EXPECT_EQ (litDots (image), 10);
    EXPECT_FALSE (display.grains[15]->level.isSmoothing());
    EXPECT_TRUE (pixelIs (image, centreOf (9), rowColours[0]));
}

// No paint follows the second tick, so a ramp restarted by an unchanged level would still be
// running here.
TEST_F (GrainDisplay, ASteadyLevelStopsRamping)
{
    feed (std::vector<float> (64, 0.3f));
    settle();
    tick();

    for (const auto& grain : display.grains)
        EXPECT_FALSE (grain->level.isSmoothing());
}

// The dot is sized by the shorter side: 0.4 * 20 = 8 across. Pixels 2 away from the centre are
// core, those 5 away are not, and those 25 away lie outside the glow too, which ends 6 + 4 = 10
// from the centre.
TEST_F (GrainDisplay, DotsInWideCellsStayRoundAndCentred)
{
    auto& grain = *display.grains[0];
    grain.setSize (60, 20);
    const auto image = render (grain); // 0 dB before any tick

    // The core has a diameter of 8 around (30, 10).
    EXPECT_TRUE (pixelIs (image, { 30, 10 }, rowColours[0]));
    EXPECT_TRUE (pixelIs (image, { 28, 10 }, rowColours[0]));
    EXPECT_TRUE (pixelIs (image, { 32, 10 }, rowColours[0]));
    EXPECT_TRUE (pixelIs (image, { 30, 8 }, rowColours[0]));
    EXPECT_TRUE (pixelIs (image, { 30, 12 }, rowColours[0]));
    EXPECT_FALSE (closeTo (image.getPixelAt (35, 10), rowColours[0]));
    EXPECT_FALSE (closeTo (image.getPixelAt (25, 10), rowColours[0]));
    EXPECT_EQ (image.getPixelAt (5, 10), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (55, 10), juce::Colours::black);
}
} // namespace
