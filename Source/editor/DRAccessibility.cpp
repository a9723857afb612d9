/*
 * Builds the accessibility handlers that controls return to JUCE: for buttons, for a box of named
 * choices and for a display that can only be read. Each one joins a role, the actions a screen
 * reader may trigger and a text value fetched through a callback when it is asked for, so no text
 * is cached here. The button handler and its callbacks hold a plain reference to the button, which
 * must therefore outlive them.
 */
#include "editor/DRAccessibility.h"

namespace
{
class ButtonHandler : public DRAccessibilityHandler
{
public:
    // Role, actions and value are settled once, from what the button is at this moment. A button
    // has to be made a toggle before its handler is created, or it stays announced as a plain
    // button.
    ButtonHandler (juce::Button& buttonToWrap, std::function<juce::String()> valueText)
        : DRAccessibilityHandler (buttonToWrap,
                                  buttonToWrap.getClickingTogglesState() ? juce::AccessibilityRole::toggleButton
                                                                         : juce::AccessibilityRole::button,
                                  actionsFor (buttonToWrap),
                                  interfacesFor (buttonToWrap, std::move (valueText))),
          button (buttonToWrap)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = DRAccessibilityHandler::getCurrentState();

        if (button.getClickingTogglesState())
        {
            // Set in both positions, so that a toggle that is off still differs from a button that
            // cannot be toggled.
            state = state.withCheckable();

            if (button.getToggleState())
                state = state.withChecked();
        }

        return state;
    }

private:
    static juce::AccessibilityActions actionsFor (juce::Button& button)
    {
        // triggerClick posts the click instead of running it here, so the button's state has not
        // changed yet when the action returns.
        auto actions = juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press,
                                                               [&button] { button.triggerClick(); });

        // A toggle's click is its toggle: the attachment hears it as it hears a mouse click.
        if (button.getClickingTogglesState())
            actions.addAction (juce::AccessibilityActionType::toggle, [&button] { button.triggerClick(); });

        return actions;
    }

    static Interfaces interfacesFor (juce::Button& button, std::function<juce::String()> valueText)
    {
        // A text supplied by the caller wins, also for a toggle; then a toggle gets "On" or "Off";
        // a plain button has no value at all.
        if (valueText)
            return { std::make_unique<DRTextValue> (std::move (valueText)) };

        if (button.getClickingTogglesState())
            return { std::make_unique<DRTextValue> ([&button] { return juce::String (button.getToggleState() ? "On" : "Off"); }) };

        return {};
    }

    juce::Button& button;
};
} // namespace

DRTextValue::DRTextValue (std::function<juce::String()> reader, std::function<void (const juce::String&)> writer)
    : read (std::move (reader)),
      write (std::move (writer))
{
}

void DRTextValue::setValueAsString (const juce::String& text)
{
    // Without a writer the value reports itself as read-only, and a text sent anyway is dropped.
    if (write)
        write (text);
}

std::unique_ptr<juce::AccessibilityHandler> buttonAccessibility (juce::Button& button, std::function<juce::String()> valueText)
{
    return std::make_unique<ButtonHandler> (button, std::move (valueText));
}

std::unique_ptr<juce::AccessibilityHandler> choiceAccessibility (juce::Component& component,
                                                                 std::function<juce::String()> valueText,
                                                                 std::function<void()> press,
                                                                 std::function<void (const juce::String&)> chooseByName)
{
    // An empty chooseByName makes the value read-only, since DRTextValue judges that by whether it
    // has a writer.
    return std::make_unique<DRAccessibilityHandler> (
        component, juce::AccessibilityRole::comboBox,
        juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, std::move (press)),
        juce::AccessibilityHandler::Interfaces { std::make_unique<DRTextValue> (std::move (valueText), std::move (chooseByName)) });
}

std::unique_ptr<juce::AccessibilityHandler> displayAccessibility (juce::Component& component, std::function<juce::String()> valueText)
{
    // No actions and no writer: the value can be read and nothing else.
    return std::make_unique<DRAccessibilityHandler> (
        component, juce::AccessibilityRole::image, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<DRTextValue> (std::move (valueText)) });
}
