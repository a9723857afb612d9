#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A grid of captioned pictures of components, written out as one PNG.
class ContactSheet
{
public:
    ContactSheet (int columns, float scale);

    // Renders the component as it looks now, on the editor's background, under the caption.
    void add (const juce::String& caption, juce::Component& component);
    // Only the given area of the component.
    void add (const juce::String& caption, juce::Component& component, juce::Rectangle<int> area);

    bool writeTo (const juce::File& png) const;

private:
    struct Shot
    {
        juce::String caption;
        juce::Image image;
    };

    int columns;
    float scale;
    std::vector<Shot> shots;
};
