#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Two arrows beside the pitch knob that show the "Pitch Direction" and cycle it on a click:
// both, left (down), right (up). The owner writes the parameter from onChange and sets
// direction when the parameter changes.
class DRPitchDirectionToggle : public juce::Component
{
public:
    DRPitchDirectionToggle() = default;
    ~DRPitchDirectionToggle() override = default;

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    std::function<void (int)> onChange;
    // The choice index of "Pitch Direction": 0 both, 1 left, 2 right.
    int direction = 2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchDirectionToggle)
};
