#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's order of focus, for the keyboard and for a screen reader, narrowed to an
// overlay while one is open: what the overlay covers can be neither reached nor heard.
class DROverlayTraverser : public juce::ComponentTraverser
{
public:
    enum class Kind { accessibility, keyboard };

    DROverlayTraverser (Kind, std::function<juce::Component*()> openOverlay);

    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;

private:
    juce::Component* neighbour (juce::Component* current, int offset);

    Kind kind;
    std::unique_ptr<juce::ComponentTraverser> inner;
    std::function<juce::Component*()> openOverlay;
};
