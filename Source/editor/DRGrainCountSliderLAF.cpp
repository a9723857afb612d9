/*
 * Lays out and draws a linear slider whose thumb size and text size both follow from its height.
 * getSliderLayout() sets the strip in which the thumb travels, and drawLinearSlider() works from
 * that strip, placing the number directly below it at the same height.
 */
#include "editor/DRGrainCountSliderLAF.h"

#include "editor/DRResources.h"

void DRGrainCountSliderLAF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float, float, juce::Slider::SliderStyle,
                                              juce::Slider& slider)
{
    const auto fx = (float) x, fy = (float) y, w = (float) width, h = (float) height;
    const auto thickness = 0.12f * h;

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (fx, fy + (h - thickness) * 0.5f, w, thickness, 0.5f * thickness);
    // The disc is as high as the strip, so at the ends of the track it reaches half that height
    // beyond; the layout's inset leaves the room.
    g.fillEllipse (sliderPos - 0.5f * h, fy, std::max (0.0f, h), h);

    // The box is centred on the thumb and wide enough that the number is never squeezed.
    g.setFont (regularFont (0.9f * h, 0.1f));
    g.drawFittedText (juce::String (juce::roundToInt (slider.getValue())),
                      { juce::roundToInt (sliderPos - 0.5f * h - w), juce::roundToInt (fy + h),
                        juce::roundToInt (std::max (0.0f, 2.0f * w + std::max (0.0f, h))),
                        juce::roundToInt (std::max (0.0f, h)) },
                      juce::Justification::centred, 1, 1.0f);
}

juce::Slider::SliderLayout DRGrainCountSliderLAF::getSliderLayout (juce::Slider& slider)
{
    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto half = h * 50.0f * 0.01f;
    const auto lowerHeight = juce::roundToInt (std::max (0.0f, h - half));

    juce::Slider::SliderLayout layout;
    // A slider 300 by 40 gets a strip starting at x = 40, 220 wide and 20 high.
    layout.sliderBounds = { juce::roundToInt (h), 0, juce::roundToInt (std::max (0.0f, w - 2.0f * h)), lowerHeight };
    layout.textBoxBounds = { 0, juce::roundToInt (half), juce::roundToInt (w), lowerHeight };
    return layout;
}
