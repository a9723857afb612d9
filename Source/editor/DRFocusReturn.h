#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where the keyboard focus was before an overlay took it, to give it back when the overlay
// closes: to a component that is still on screen, and only once.
class DRFocusReturn
{
public:
    void remember (juce::Component* focusedBefore) { target = focusedBefore; }

    void giveBack()
    {
        if (auto* component = target.getComponent(); component != nullptr && component->isShowing())
            component->grabKeyboardFocus();

        target = nullptr;
    }

private:
    juce::Component::SafePointer<juce::Component> target;
};
