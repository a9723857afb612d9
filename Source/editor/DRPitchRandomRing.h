#pragma once

#include "editor/DRAccessibleSlider.h"
#include "editor/DRRepaintRequest.h"
#include "engine/DRPitchTables.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The pitch-random control around the pitch knob: a ring whose accent arc shows the "Pitch
// Rand" amount on the side of the "Pitch Direction", right for up, left for down, both for
// both. It lies under the knob with the same bounds and takes the presses on the ring. A drag
// away from the top grows the arc; pulling well past zero moves it to the other side.
class DRPitchRandomRing : public DRAccessibleSlider,
                          public juce::LookAndFeel_V4,
                          public juce::AudioProcessorParameter::Listener
{
public:
    explicit DRPitchRandomRing (juce::RangedAudioParameter& pitchDirection);
    ~DRPitchRandomRing() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    // The wheel does nothing here: the ring sits around the pitch knob, which takes the wheel.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool hitTest (int x, int y) override;
    // Just outside the arc.
    juce::Path focusOutline (float thickness) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                           juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::RangedAudioParameter& pitchDirection;
    double dragStartValue = 0.0;
    int dragStartY = 0;

private:
    // The arc on the left side of the ring is for down, the one on the right for up.
    DRPitchDirection direction() const;
    void setDirection (DRPitchDirection newDirection);
    void flipTo (DRPitchDirection newDirection, const juce::MouseEvent&);

    DRRepaintRequest repaintRequest { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchRandomRing)
};
