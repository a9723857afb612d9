#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DRGrainLevelFeed;

// The dark panel of 64 dots, one per slot of the engine's grain-level feed, in 4 rows of 16.
// Each dot glows with the level of the grain in its slot; slots beyond the playing grains stay
// dark. Every row has its own colour, so how far the lit dots reach tells how many grains play.
class DRGrains : public juce::Component
{
public:
    class Grain;

    explicit DRGrains (const DRGrainLevelFeed& feed);
    ~DRGrains() override;

    // Also lays the dots out, so they follow every change of the panel's size.
    void paint (juce::Graphics&) override;
    // One node for a screen reader, whose value is how many grains play; the dots are not in it.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Slot order, 0 to 63.
    std::vector<std::unique_ptr<Grain>> grains;

private:
    const DRGrainLevelFeed& feed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DRGrains)
};
