#pragma once

#include "editor/DRPitchTypeMenuOverlay.h"

// One mode in the pick list: accent when selected, a darker grey while hovered or while it has
// the keyboard focus.
class DRPitchTypeMenuOverlay::Item : public juce::Component
{
public:
    explicit Item (const juce::String& name);
    ~Item() override = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void focusGained (juce::Component::FocusChangeType) override;
    void focusLost (juce::Component::FocusChangeType) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    juce::String name;
    bool hovered = false;
    bool selected = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
};
