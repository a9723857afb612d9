#include "editor/DRGrainsGrain.h"

#include "engine/DRGrainEngine.h"

#include <cmath>

namespace
{
constexpr float silentDecibels = -80.0f;
constexpr float darkDecibels = -100.0f;

// The glow's alpha is the level's position in -100..0 dB raised to this power, which puts half
// the glow at -15 dB: quiet grains show their core, loud ones light up around it.
const float glowExponent = std::log (0.5f) / std::log (0.85f);
} // namespace

DRGrains::Grain::Grain (juce::Colour dotColour, int slotIndex, const DRGrainEngine& grainEngine)
    : colour (dotColour),
      index (slotIndex),
      engine (&grainEngine)
{
}

DRGrains::Grain::~Grain()
{
    stopTimer();
}

float DRGrains::Grain::displayedDecibels (float feedValue)
{
    const auto gain = std::min (feedValue, 1.0f);

    if (feedValue < 0.0f || ! (gain > 0.0f))
        return silentDecibels;

    const auto decibels = juce::Decibels::gainToDecibels (gain, darkDecibels);
    return decibels < silentDecibels ? silentDecibels : std::min (decibels, 0.0f);
}

void DRGrains::Grain::timerCallback()
{
    // Two single-word reads: the count and the level may come from two different blocks, which
    // the display can afford.
    const auto count = engine->numGrainLevels.load (std::memory_order_relaxed);
    const auto value = engine->grainLevels[(size_t) index].load (std::memory_order_relaxed);

    level.setTargetValue (index < count ? displayedDecibels (value) : darkDecibels);

    if (level.isSmoothing())
        repaint();
}

void DRGrains::Grain::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto side = std::min (w, h);
    const juce::Rectangle<float> square ((w - side) * 0.5f, (h - side) * 0.5f, side, side);

    const auto decibels = level.getNextValue();
    const auto position = juce::jlimit (0.0f, 1.0f, (decibels - darkDecibels) / -darkDecibels);

    glow.radius = juce::roundToInt (0.2f * side);

    if (glow.radius > 0)
    {
        juce::Path halo;
        halo.addEllipse (square.reduced (0.2f * side));
        glow.colour = colour.brighter (0.33f).withAlpha (std::pow (position, glowExponent));
        glow.drawForPath (g, halo);
    }

    g.setColour (colour.withAlpha (position));
    g.fillEllipse (square.reduced (0.3f * side));
}
