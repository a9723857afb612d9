#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The box under the pitch knob: the name of the current pitch mode over a chevron. Its button
// text is the mode name; clicking it opens the list of modes (the owner's onClick).
class DRPitchModeButton : public juce::Button
{
public:
    DRPitchModeButton();
    ~DRPitchModeButton() override = default;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchModeButton)
};
