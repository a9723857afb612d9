#pragma once

#include "editor/DRFocusReturn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The pick list of the five pitch modes. It covers the whole editor while open, draws only a
// frame around its list, so the editor stays visible around it, and closes on a press outside
// the list or on the release after a press on an item. From the keyboard the focus moves
// over the items with the arrows (Home and End to the first and last), Return or Space picks
// the item that has it and Escape (the editor's) closes the list; the focus then goes back
// where it was.
class DRPitchTypeMenuOverlay : public juce::Component
{
public:
    class Item;

    DRPitchTypeMenuOverlay();
    ~DRPitchTypeMenuOverlay() override;

    // Shows the list with the keyboard focus on the selected item; when the list closes, the
    // focus goes back to the given component.
    void openWithFocus (juce::Component* returnFocusTo);
    // Picks the item as a click on it does, and closes the list.
    void pick (Item&);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Called with the mode's index and name when an item is picked.
    std::function<void (int, const juce::String&)> onSelect;
    // One per mode, in mode order; the owner sets their selection when the mode changes.
    std::vector<std::unique_ptr<Item>> items;

private:
    DRFocusReturn focusBeforeOpening;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchTypeMenuOverlay)
};
