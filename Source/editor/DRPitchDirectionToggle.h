#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Two arrows beside the pitch knob that show the "Pitch Direction" and cycle it on a click:
// both, left (down), right (up). The owner writes the parameter from onChange and sets
// direction when the parameter changes. From the keyboard the arrows choose directly, in the
// order they stand on screen: left, both, right; Space and Return cycle as a click does.
class DRPitchDirectionToggle : public juce::Component
{
public:
    DRPitchDirectionToggle();
    ~DRPitchDirectionToggle() override = default;

    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void paint (juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void (int)> onChange;
    // The choice index of "Pitch Direction": 0 both, 1 left, 2 right.
    int direction = 2;
    // The names of the three directions, in index order, as the host shows them.
    juce::StringArray directionNames;

private:
    void choose (int newDirection);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchDirectionToggle)
};
