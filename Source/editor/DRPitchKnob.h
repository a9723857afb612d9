#pragma once

#include "editor/DRRepaintRequest.h"
#include "editor/DRSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The pitch knob: a DRSlider that moves only in the steps of the current "Pitch Mode" and
// redraws its value text when the mode changes.
class DRPitchKnob : public DRSlider,
                    public juce::AudioProcessorParameter::Listener
{
public:
    DRPitchKnob (const juce::String& label, juce::RangedAudioParameter& pitchMode);
    ~DRPitchKnob() override;

    // Rounds down onto the mode's steps: a drag reaches a step once it has passed it, and the
    // top step only at the end of the range.
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    juce::RangedAudioParameter& pitchMode;

private:
    // How many steps the current "Pitch Mode" has.
    int stepsOfMode() const;

    DRRepaintRequest repaintRequest { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchKnob)
};
