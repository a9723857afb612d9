#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The grain-count slider: a thin black track with a black disc for the thumb in the top half,
// and the count written under the thumb in the bottom half. The track is inset by the slider's
// height at both ends, so the number under the thumb always fits.
class DRGrainCountSliderLAF : public juce::LookAndFeel_V4
{
public:
    DRGrainCountSliderLAF() = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRGrainCountSliderLAF)
};
