/*
 * Looks presets up and lists them straight from the preset bank, so names, order and indices
 * follow the bank.
 */
#include "PresetNames.h"

#include "shell/DRPresetBank.h"

namespace render
{
std::optional<int> presetNamed (const juce::String& name)
{
    // Spaces around the typed name are ignored; if two presets shared a name, the first would be
    // found.
    for (int i = 0; i < numPresets; ++i)
        if (name.trim().equalsIgnoreCase (presetBank[i].name))
            return i;
    return std::nullopt;
}

juce::String listOfPresetNames()
{
    juce::StringArray names;
    for (const auto& preset : presetBank)
        names.add (preset.name);
    return names.joinIntoString (", ");
}

juce::String presetListing()
{
    juce::String listing;
    for (const auto& preset : presetBank)
        listing << preset.name << "\t" << preset.description << "\n";
    return listing;
}
} // namespace render
