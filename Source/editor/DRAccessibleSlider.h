#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A slider of the editor as the keyboard and a screen reader work it. Arrows move one step
// (up and right increase), Shift with an arrow one fine step, Page Up and Page Down ten steps,
// Home and End to the ends of the range, Delete or Backspace to the value a double-click gives.
// Every change the keyboard or a screen reader makes is one gesture, so the host records it as
// automation and as one undo step. A screen reader reads the value as the slider's value text,
// which the attachment makes the host's text of the parameter.
class DRAccessibleSlider : public juce::Slider
{
public:
    // The value moved by the given number of steps (negative: down), within the range.
    using Steps = std::function<double (double value, int steps)>;

    DRAccessibleSlider (juce::Slider::SliderStyle, juce::Slider::TextEntryBoxPosition);

    // Steps that fall on the multiples of a size: from a value between two of them, the first
    // step goes to the next one in its direction.
    static Steps gridSteps (double size);

    // Sets the normal and the fine step; both default to a hundredth of the range.
    void setKeySteps (Steps normal, Steps fine);
    // How a value set by a screen reader lands on the slider's steps; by default it stays.
    void setSnapForSetValue (std::function<double (double)> snap);

    // Where the focus ring goes, in the slider's coordinates; empty for around its bounds.
    virtual juce::Path focusOutline (float thickness);

    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The value as a gesture of its own, if it differs from the current one.
    void setValueAsGesture (double newValue);
    // The value after the key, or the current value when the key means nothing here.
    double valueAfterKey (const juce::KeyPress&, bool& handled) const;

private:
    Steps normalSteps, fineSteps;
    std::function<double (double)> snapSetValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRAccessibleSlider)
};
