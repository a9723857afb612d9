#pragma once

#include "editor/DRAccessibility.h"

#include <functional>

// Where the focus ring of a control goes, when not along its bounds: in its own coordinates.
struct DRFocusArea
{
    virtual ~DRFocusArea() = default;
    std::function<juce::Rectangle<float>()> focusArea;
};

// A button of the editor as the keyboard and a screen reader work it: Space and Return click
// it, a click with the mouse leaves the keyboard focus where it was (so the host keeps its
// keys), and a screen reader hears its help text and, for a toggle, its state.
template <typename ButtonBase>
class DRAccessibleButton : public ButtonBase,
                           public DRFocusArea
{
public:
    template <typename... Arguments>
    explicit DRAccessibleButton (Arguments&&... arguments)
        : ButtonBase (std::forward<Arguments> (arguments)...)
    {
        this->setWantsKeyboardFocus (true);
        this->setMouseClickGrabsKeyboardFocus (false);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (this->isEnabled() && ! key.getModifiers().isAnyModifierKeyDown()
            && (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey)))
        {
            this->triggerClick();
            return true;
        }

        return ButtonBase::keyPressed (key);
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return buttonAccessibility (*this, valueText);
    }

    // The value a screen reader reads; when empty, a toggle reads "On" or "Off".
    std::function<juce::String()> valueText;
};
