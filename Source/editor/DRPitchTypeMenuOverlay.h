#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// The pick list of the five pitch modes. It covers the whole editor while open, draws only a
// frame around its list, so the editor stays visible around it, and closes on a press outside
// the list or on the release after a press on an item.
class DRPitchTypeMenuOverlay : public juce::Component
{
public:
    class Item;

    DRPitchTypeMenuOverlay();
    ~DRPitchTypeMenuOverlay() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Called with the mode's index and name when an item is picked.
    std::function<void (int, const juce::String&)> onSelect;
    // One per mode, in mode order; the owner sets their selection when the mode changes.
    std::vector<std::unique_ptr<Item>> items;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRPitchTypeMenuOverlay)
};
