/*
 * Builds 64 child dots over one shared level feed and arranges them on a black rounded panel. The
 * constructor hands out the slot numbers and starts the timers, after which the dots poll the feed
 * and repaint by themselves. Painting the panel positions them through a grid, and the
 * accessibility text takes its count from the same feed.
 */
#include "editor/DRGrains.h"

#include "editor/DRAccessibility.h"
#include "editor/DRGrainsGrain.h"
#include "engine/DRGrainLevelFeed.h"
#include "editor/DRResources.h"

#include <array>

namespace
{
constexpr int columns = 16;
constexpr int rows = 4;
constexpr int pollIntervalMs = 25;

// Pastel colours, one per row of 16 slots.
const std::array<juce::Colour, rows> rowColours { juce::Colour (0xffa6e9ff), juce::Colour (0xffd7c7f1),
                                                  juce::Colour (0xfff1e8c7), juce::Colour (0xffc7f1d5) };
} // namespace

DRGrains::DRGrains (const DRGrainLevelFeed& levelFeed)
    : feed (levelFeed)
{
    int index = 0;

    for (const auto& colour : rowColours)
    {
        for (int column = 0; column < columns; ++column)
        {
            // The index runs on across the rows, so a dot's slot equals its place in the vector,
            // from which paint derives row and column.
            auto grain = std::make_unique<Grain> (colour, index++, feed);
            grain->setOpaque (true);
            // Shows 0 dB until the first tick sets the real level.
            grain->level.reset (3);
            grain->level.setCurrentAndTargetValue (0.0f);
            grain->startTimer (pollIntervalMs);
            grain->setAccessible (false);
            addAndMakeVisible (*grains.emplace_back (std::move (grain)));
        }
    }

    // Opaque promises that paint covers the whole area, which holds because the frame there is as
    // thick as the panel's corner radius.
    setOpaque (true);
}

DRGrains::~DRGrains() = default;

std::unique_ptr<juce::AccessibilityHandler> DRGrains::createAccessibilityHandler()
{
    return displayAccessibility (*this, [this]
    {
        // Clamped to the number of dots, so the spoken count stays within what the panel can show.
        const auto playing = juce::jlimit (0, (int) grains.size(), feed.size());
        return juce::String (playing) + (playing == 1 ? " grain playing" : " grains playing");
    });
}

void DRGrains::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // The frame in the editor's grey fills the corners that the rounded panel leaves open.
    g.setColour (backgroundColour);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 0.05f * h);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 0.05f * h);

    juce::Grid grid;
    using Track = juce::Grid::TrackInfo;
    for (int i = 0; i < columns; ++i)
        grid.templateColumns.add (Track (juce::Grid::Fr (1)));
    for (int i = 0; i < rows; ++i)
        grid.templateRows.add (Track (juce::Grid::Fr (1)));

    grid.justifyItems = juce::Grid::JustifyItems::stretch;
    grid.alignItems = juce::Grid::AlignItems::stretch;
    grid.justifyContent = juce::Grid::JustifyContent::stretch;
    grid.alignContent = juce::Grid::AlignContent::stretch;

    for (size_t k = 0; k < grains.size(); ++k)
    {
        const auto slot = (int) k;
        // Grid lines count from 1, row first: slot 17 lands in row 2, column 2.
        grid.items.add (juce::GridItem (*grains[k]).withArea (slot / columns + 1, slot % columns + 1));
    }

    grid.performLayout ({ juce::roundToInt (0.03f * w), juce::roundToInt (0.05f * h),
                          juce::roundToInt (0.94f * w), juce::roundToInt (0.9f * h) });
}
