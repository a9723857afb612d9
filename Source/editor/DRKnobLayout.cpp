/*
 * Splits a knob's area by fixed percentages and fits the largest square into the upper part.
 */
#include "editor/DRKnobLayout.h"

juce::Slider::SliderLayout knobLayout (float width, float height)
{
    // An area of 200 by 100 gets a dial 60 wide at (70, 0); one of 40 by 100 gets 40 at (0, 10).
    const auto dialHeight = juce::jmax (0.0f, height - height * 40.0f * 0.01f);
    const auto side = juce::jmin (dialHeight, width);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { juce::roundToInt ((width - side) * 0.5f),
                            juce::roundToInt ((dialHeight - side) * 0.5f),
                            juce::roundToInt (side),
                            juce::roundToInt (side) };
    layout.textBoxBounds = { 0,
                             juce::roundToInt (height * 60.0f * 0.01f),
                             juce::roundToInt (width),
                             juce::roundToInt (juce::jmax (0.0f, height - height * 60.0f * 0.01f)) };
    return layout;
}
