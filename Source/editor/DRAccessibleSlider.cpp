/*
 * Turns key presses and screen reader requests into slider changes. valueAfterKey only computes
 * the value a key would lead to; keyPressed applies it, and the accessibility value uses the same
 * function to find out the step size. Both ways end in setValueAsGesture, which wraps the change
 * in a drag start and end. The step functions are optional and fall back to a hundredth of the
 * range.
 */
#include "editor/DRAccessibleSlider.h"

#include "editor/DRAccessibility.h"

#include <cmath>

namespace
{
constexpr int pageSteps = 10;

class SliderValue : public juce::AccessibilityValueInterface
{
public:
    SliderValue (DRAccessibleSlider& sliderToWrap, std::function<double (double)> snapValue)
        : slider (sliderToWrap), snap (std::move (snapValue))
    {
    }

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return slider.getValue(); }
    juce::String getCurrentValueAsString() const override { return slider.getTextFromValue (slider.getValue()); }

    void setValue (double newValue) override
    {
        // Without a snap function the value goes to the slider as it came.
        slider.setValueAsGesture (snap ? snap (newValue) : newValue);
    }

    // The slider's own text parser reads the text, and the result is then snapped and sent like a
    // number.
    void setValueAsString (const juce::String& text) override { setValue (slider.getValueFromText (text)); }

    AccessibleValueRange getRange() const override
    {
        // A screen reader's increment is the keyboard's step, wherever the value is.
        bool handled = false;
        // Asks what one arrow press would do, without moving the slider. The larger of the two
        // distances counts because at an end of the range one of them is cut to zero: at the
        // maximum, up gives 0 and down still gives the step.
        const auto up = slider.valueAfterKey (juce::KeyPress (juce::KeyPress::upKey), handled);
        const auto down = slider.valueAfterKey (juce::KeyPress (juce::KeyPress::downKey), handled);
        const auto step = std::max (up - slider.getValue(), slider.getValue() - down);
        return { { slider.getMinimum(), slider.getMaximum() },
                 step > 0.0 ? step : (slider.getMaximum() - slider.getMinimum()) * 0.01 };
    }

private:
    DRAccessibleSlider& slider;
    std::function<double (double)> snap;
};
} // namespace

DRAccessibleSlider::DRAccessibleSlider (juce::Slider::SliderStyle style, juce::Slider::TextEntryBoxPosition textBox)
    : juce::Slider (style, textBox)
{
    // Reached with Tab; a click leaves the keyboard where it was, so the host keeps its keys.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);
}

DRAccessibleSlider::Steps DRAccessibleSlider::gridSteps (double size)
{
    // With a size of 10, 253 is position 25.3: up takes the floor 25 and goes to 260, down takes
    // the ceiling 26 and goes to 250. 249.99997 counts as 25, so up gives 260 and not 250. The
    // result may lie outside the slider's range; valueAfterKey limits it.
    return [size] (double value, int steps)
    {
        // A value within a thousandth of a step of a grid point counts as on it: the parameters
        // keep floats, and a skewed range gives 250 ms back as 249.99997.
        const auto position = value / size;
        const auto tolerance = 1.0e-3;
        const auto from = steps > 0 ? std::floor (position + tolerance) : std::ceil (position - tolerance);
        return (from + steps) * size;
    };
}

void DRAccessibleSlider::setKeySteps (Steps normal, Steps fine)
{
    normalSteps = std::move (normal);
    fineSteps = std::move (fine);
}

void DRAccessibleSlider::setSnapForSetValue (std::function<double (double)> snap)
{
    snapSetValue = std::move (snap);
}

// Changes nothing in the slider, so that getRange can call it as a trial. The caller must look at
// handled, because an unchanged value may also mean that the slider is at its end.
double DRAccessibleSlider::valueAfterKey (const juce::KeyPress& key, bool& handled) const
{
    handled = false;
    const auto modifiers = key.getModifiers();

    // Keys with Ctrl, Alt or Command belong to the host.
    if (modifiers.isCtrlDown() || modifiers.isAltDown() || modifiers.isCommandDown())
        return getValue();

    const auto value = getValue();
    const auto fine = modifiers.isShiftDown();
    const auto hundredth = [this] (double v, int steps) { return v + steps * (getMaximum() - getMinimum()) * 0.01; };
    // A range from 0 to 3 gives steps of 0.03 here. Without a fine step, Shift uses the normal
    // one.
    const auto& normal = normalSteps ? normalSteps : Steps (hundredth);
    const auto& stepsOf = fine ? (fineSteps ? fineSteps : normal) : normal;
    const auto limited = [this] (double v) { return juce::jlimit (getMinimum(), getMaximum(), v); };

    handled = true;
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        return limited (stepsOf (value, 1));
    if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        return limited (stepsOf (value, -1));

    // With Shift held, these keys are left unhandled; only the arrows have a fine step.
    if (! fine)
    {
        if (code == juce::KeyPress::pageUpKey)
            return limited (normal (value, pageSteps));
        if (code == juce::KeyPress::pageDownKey)
            return limited (normal (value, -pageSteps));
        if (code == juce::KeyPress::homeKey)
            return getMinimum();
        if (code == juce::KeyPress::endKey)
            return getMaximum();
        if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && isDoubleClickReturnEnabled())
            return getDoubleClickReturnValue();
    }

    // Undoes the early true, since no branch above recognised the key.
    handled = false;
    return value;
}

juce::Path DRAccessibleSlider::focusOutline (float)
{
    return {};
}

bool DRAccessibleSlider::keyPressed (const juce::KeyPress& key)
{
    if (! isEnabled())
        return false;

    bool handled = false;
    const auto newValue = valueAfterKey (key, handled);

    // At the end of the range the key still counts as handled, so it is not passed on to the
    // parent.
    if (handled)
        setValueAsGesture (newValue);

    return handled;
}

void DRAccessibleSlider::setValueAsGesture (double newValue)
{
    // Leaves out the gesture when nothing changes, so that a key at the end of the range does not
    // start an empty one.
    if (newValue == getValue())
        return;

    // The listeners must be called synchronously: a later notification would arrive after this
    // object has already ended the gesture.
    const ScopedDragNotification gesture (*this);
    setValue (newValue, juce::sendNotificationSync);
}

std::unique_ptr<juce::AccessibilityHandler> DRAccessibleSlider::createAccessibilityHandler()
{
    // The handler gets its own copy of the snap function, so setSnapForSetValue has to be called
    // before the handler is created.
    return std::make_unique<DRAccessibilityHandler> (
        *this, juce::AccessibilityRole::slider, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<SliderValue> (*this, snapSetValue) });
}
