#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace render
{
// The factory preset with this name, any letter case, by its place in the bank; nothing for
// an unknown name.
std::optional<int> presetNamed (const juce::String& name);

// Every name in the bank's order, for messages: "Default, Shimmer, ...".
juce::String listOfPresetNames();

// One preset a line, its name, a tab and its description, in the bank's order.
juce::String presetListing();
} // namespace render
