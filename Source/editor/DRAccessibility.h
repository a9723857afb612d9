#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What the editor's controls tell a screen reader. JUCE's own handlers read the help line from
// the tooltip, and the editor shows no tooltips, so every control here answers with its help
// text; the value is the text the host shows for the parameter, units included.
class DRAccessibilityHandler : public juce::AccessibilityHandler
{
public:
    using juce::AccessibilityHandler::AccessibilityHandler;

    juce::String getHelp() const override { return getComponent().getHelpText(); }
};

// A value a screen reader can read and, when a setter is given, set by its text.
class DRTextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit DRTextValue (std::function<juce::String()> read,
                          std::function<void (const juce::String&)> write = {});

    bool isReadOnly() const override { return ! write; }
    juce::String getCurrentValueAsString() const override { return read(); }
    void setValueAsString (const juce::String& text) override;

private:
    std::function<juce::String()> read;
    std::function<void (const juce::String&)> write;
};

// A toggle (its state read as checked) or a plain button: pressing clicks it.
std::unique_ptr<juce::AccessibilityHandler> buttonAccessibility (juce::Button&, std::function<juce::String()> valueText = {});

// One of a few named choices, shown as a box: pressing it does what a click does, and a screen
// reader may set the choice by its name.
std::unique_ptr<juce::AccessibilityHandler> choiceAccessibility (juce::Component&, std::function<juce::String()> valueText,
                                                                 std::function<void()> press,
                                                                 std::function<void (const juce::String&)> chooseByName);

// A display: one node whose value says what it shows.
std::unique_ptr<juce::AccessibilityHandler> displayAccessibility (juce::Component&, std::function<juce::String()> valueText);
