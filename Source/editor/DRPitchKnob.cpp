#include "editor/DRPitchKnob.h"
#include "shell/DRParameterValues.h"

#include "engine/DRPitchTables.h"

#include <cmath>

DRPitchKnob::DRPitchKnob (const juce::String& labelText, juce::RangedAudioParameter& pitchModeParameter)
    : DRSlider (labelText),
      pitchMode (pitchModeParameter)
{
    pitchMode.addListener (this);

    // The keys move in the mode's steps as a drag does, Shift included: there is nothing between
    // two steps to move to. A screen reader's value lands on the nearest step.
    const auto modeSteps = [this] (double value, int steps)
    {
        const auto m = (double) stepsOfMode() - 1.0;
        const auto index = gridSteps (1.0) ((value + 1.0) * 0.5 * m, steps);
        return index / m * 2.0 - 1.0;
    };
    setKeySteps (modeSteps, modeSteps);
    setSnapForSetValue ([this] (double value) { return snapPitchToMode (pitchMode, value); });
}

int DRPitchKnob::stepsOfMode() const
{
    const auto mode = juce::roundToInt (plainValueOf (pitchMode));
    return (int) DRPitchTables::get().ratios[(size_t) mode].size();
}

DRPitchKnob::~DRPitchKnob()
{
    // The parameter holds a plain pointer to its listener, so it must be dropped before the knob
    // goes.
    pitchMode.removeListener (this);
}

double DRPitchKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    const auto m = (double) stepsOfMode() - 1.0;
    return std::floor ((attemptedValue + 1.0) * 0.5 * m) / m * 2.0 - 1.0;
}

void DRPitchKnob::parameterValueChanged (int, float)
{
    // The value text names the step of the mode, so it changes with the mode.
    repaintRequest.request();
}

void DRPitchKnob::parameterGestureChanged (int, bool)
{
}
