/*
 * Turns one slot of the feed into a glowing dot. A timer tick reads the slot and sets a target in
 * decibels; a paint moves the level one step towards it, derives two opacities and blends two
 * cached images with them. The images are rebuilt at paint time when the dot's bounds or the
 * screen's scale change. Ticks and paints share the level without a lock, as both run on the
 * message thread.
 */
#include "editor/DRGrainsGrain.h"

#include "engine/DRGrainLevelFeed.h"

#include <cmath>

namespace
{
constexpr float silentDecibels = -80.0f;
constexpr float darkDecibels = -100.0f;

// The glow's alpha is the level's position in -100..0 dB raised to this power, which puts half
// the glow at -15 dB: quiet grains show their core, loud ones light up around it.
const float glowExponent = std::log (0.5f) / std::log (0.85f);
} // namespace

DRGrains::Grain::Grain (juce::Colour dotColour, int slotIndex, const DRGrainLevelFeed& levelFeed)
    : colour (dotColour),
      index (slotIndex),
      feed (&levelFeed)
{
}

DRGrains::Grain::~Grain()
{
    stopTimer();
}

float DRGrains::Grain::displayedDecibels (float feedValue)
{
    const auto gain = std::min (feedValue, 1.0f);

    // The negated comparison also catches NaN, which std::min passes through here.
    if (feedValue < 0.0f || ! (gain > 0.0f))
        return silentDecibels;

    const auto decibels = juce::Decibels::gainToDecibels (gain, darkDecibels);
    return decibels < silentDecibels ? silentDecibels : std::min (decibels, 0.0f);
}

void DRGrains::Grain::timerCallback()
{
    // Two single-word reads: the count and the level may come from two different blocks, which
    // the display can afford.
    const auto count = feed->size();
    const auto value = feed->level (index);

    level.setTargetValue (index < count ? displayedDecibels (value) : darkDecibels);

    // Steps are used up in paint, so a moving level has to keep asking for one. Setting an
    // unchanged target does not restart the ramp.
    if (level.isSmoothing())
        repaint();
}

void DRGrains::Grain::prepareImages (juce::Rectangle<float> square, float scale)
{
    // The validity check forces the first build, even if the size and scale equal their initial
    // values. The glow is left out of it because a tiny dot has none.
    if (imagesMadeFor == getLocalBounds() && imagesScale == scale && coreImage.isValid())
        return;

    imagesMadeFor = getLocalBounds();
    imagesScale = scale;
    const auto side = square.getWidth();

    // In the screen's pixels: positions and sizes scaled, then whole.
    const auto physical = juce::AffineTransform::scale (scale);
    // With a side of 20 at scale 2, the core is 8 units wide and takes 16 pixels.
    const auto coreBounds = square.reduced (0.3f * side).transformedBy (physical);
    const auto coreArea = coreBounds.getSmallestIntegerContainer();
    corePosition = coreArea.getPosition();
    coreImage = juce::Image (juce::Image::ARGB, std::max (1, coreArea.getWidth()), std::max (1, coreArea.getHeight()), true);
    {
        juce::Graphics g (coreImage);
        g.setOrigin (-corePosition);
        g.setColour (colour);
        g.fillEllipse (coreBounds);
    }

    glowImage = {};
    if (glow.radius <= 0)
        return;

    juce::Path halo;
    halo.addEllipse (square.reduced (0.2f * side).transformedBy (physical));
    const auto radius = juce::roundToInt ((float) glow.radius * scale);

    // The area DropShadow blurs: the disc, the radius around it and one more pixel.
    const auto area = halo.getBounds().getSmallestIntegerContainer().expanded (radius + 1);
    glowPosition = area.getPosition();
    glowImage = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

    juce::Graphics g (glowImage);
    g.setOrigin (-glowPosition);
    // The glow's colour carries the current level as alpha by now; full alpha keeps that level out
    // of the cached image, since paint applies it when blending.
    juce::DropShadow (glow.colour.withAlpha (1.0f), radius, {}).drawForPath (g, halo);
}

void DRGrains::Grain::drawImage (juce::Graphics& g, const juce::Image& image, juce::Point<int> position) const
{
    if (imagesScale == 1.0f)
        g.drawImageAt (image, position.x, position.y);
    else
        g.drawImageTransformed (image, juce::AffineTransform::translation (position.toFloat()).scaled (1.0f / imagesScale));
}

void DRGrains::Grain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto side = std::min (w, h);
    const juce::Rectangle<float> square ((w - side) * 0.5f, (h - side) * 0.5f, side, side);

    const auto decibels = level.getNextValue();
    // At -80 dB the position is 0.2: the core gets a fifth of its opacity, while the glow's alpha
    // of about 0.001 becomes 0 and its drawing is skipped.
    const auto position = juce::jlimit (0.0f, 1.0f, (decibels - darkDecibels) / -darkDecibels);

    // Radius and colour are set before prepareImages, which reads both.
    glow.radius = juce::roundToInt (0.2f * side);
    glow.colour = colour.brighter (0.33f).withAlpha (std::pow (position, glowExponent));
    const auto core = colour.withAlpha (position);

    prepareImages (square, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (glowImage.isValid() && glow.colour.getAlpha() > 0)
    {
        g.setOpacity (glow.colour.getFloatAlpha());
        drawImage (g, glowImage, glowPosition);
    }

    if (core.getAlpha() > 0)
    {
        g.setOpacity (core.getFloatAlpha());
        drawImage (g, coreImage, corePosition);
    }
}
