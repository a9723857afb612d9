#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The box under the pitch knob: the name of the current pitch mode over a chevron. Its button
// text is the mode name; clicking it opens the list of modes (the owner's onClick). From the
// keyboard, Space and Return open the list and the arrows choose the previous or next mode
// directly (onStep, with -1 or 1; Home and End go to the first and the last).
class DRPitchModeButton : public juce::Button
{
public:
    DRPitchModeButton();
    ~DRPitchModeButton() override = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    bool keyPressed (const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void (int)> onStep;
    // Picks a mode by its name, for a screen reader that sets the value.
    std::function<void (const juce::String&)> onChooseByName;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchModeButton)
};
