/*
 * Traces an outline for a control and strokes it twice, so that the line gets a dark edge on both
 * sides, with a thickness worked out from the window's height.
 */
#include "editor/DRFocusRing.h"

#include "editor/DRAccessibleButton.h"
#include "editor/DRAccessibleSlider.h"
#include "editor/DRResources.h"

namespace DRFocusRing
{
float thicknessFor (float windowHeight)
{
    return 0.006f * windowHeight;
}

juce::Path outlineOf (juce::Component& control, float thickness)
{
    // An empty outline from the slider falls through to the rectangle below.
    if (auto* slider = dynamic_cast<DRAccessibleSlider*> (&control))
        if (auto outline = slider->focusOutline (thickness); ! outline.isEmpty())
            return outline;

    auto area = control.getLocalBounds().toFloat();
    if (auto* custom = dynamic_cast<DRFocusArea*> (&control); custom != nullptr && custom->focusArea)
        area = custom->focusArea();

    juce::Path outline;
    outline.addRoundedRectangle (area, 2.0f * thickness);
    return outline;
}

void draw (juce::Graphics& g, const juce::Path& outline, float thickness)
{
    // The wide shade goes down first and the accent covers its middle: at thickness 4, the shade
    // is 8 wide and 2 of it show on each side.
    g.setColour (accentShadeColour);
    g.strokePath (outline, juce::PathStrokeType (2.0f * thickness));
    g.setColour (accentColour);
    g.strokePath (outline, juce::PathStrokeType (thickness));
}
} // namespace DRFocusRing
