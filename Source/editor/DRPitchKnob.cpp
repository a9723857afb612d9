/*
 * Quantises the knob to the step table of the current pitch mode, and listens to that parameter so
 * a mode change redraws the knob.
 */
#include "editor/DRPitchKnob.h"
#include "shell/DRParameterValues.h"

#include "engine/DRPitchTables.h"

#include <cmath>

DRPitchKnob::DRPitchKnob (const juce::String& labelText, juce::RangedAudioParameter& pitchModeParameter)
    : DRSlider (labelText),
      pitchMode (pitchModeParameter)
{
    pitchMode.addListener (this);
}

DRPitchKnob::~DRPitchKnob()
{
    // The parameter holds a plain pointer to its listener, so it must be dropped before the knob
    // goes.
    pitchMode.removeListener (this);
}

double DRPitchKnob::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    const auto mode = juce::roundToInt (plainValueOf (pitchMode));
    const auto& steps = DRPitchTables::get().ratios[(size_t) mode];
    const auto m = (double) steps.size() - 1.0;
    // Maps -1..1 onto step indices 0..m, floors, and maps back. With five steps m is 4, so 0.2
    // gives 2.4, then step 2, then 0.0. The table needs at least two steps, or m is zero.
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
