/*
 * A click advances the stored direction, repaints and then reports it, and painting reads that
 * same field to choose which arrows appear active.
 */
#include "editor/DRPitchDirectionToggle.h"

#include "editor/DRResources.h"

namespace
{
constexpr int both = 0, left = 1, right = 2, numDirections = 3;
} // namespace

void DRPitchDirectionToggle::mouseUp (const juce::MouseEvent&)
{
    // Wraps after the last choice: right gives (2 + 1) % 3 = 0, which is both.
    direction = (direction + 1) % numDirections;
    repaint();

    if (onChange)
        onChange (direction);
}

void DRPitchDirectionToggle::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    leftArrowIcon (direction == both || direction == left)
        ->drawWithin (g, { 0.1f * w, 0.0f, 0.35f * w, h }, juce::RectanglePlacement::centred, 1.0f);
    rightArrowIcon (direction == both || direction == right)
        ->drawWithin (g, { 0.55f * w, 0.0f, 0.35f * w, h }, juce::RectanglePlacement::centred, 1.0f);
}
