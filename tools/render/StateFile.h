#pragma once

#include "shell/DRProcessor.h"

#include <optional>
#include <variant>

namespace render
{
// A state file's bytes, read whole; or why the file cannot be read.
std::variant<juce::MemoryBlock, juce::String> readStateFile (const juce::File& file);

// Restores a state into the processor through its own restore: either the bytes a host stores
// (the framework's binary form) or the XML document inside them. The reason when the bytes
// hold no state of this plug-in, in which case the processor is left as it was. Call it on
// the message thread, before the processor plays.
std::optional<juce::String> loadState (DRProcessor& processor, const juce::MemoryBlock& state);

// The seed a state keeps (saved by an instance that kept its seed), read by the processor's own
// restore; none for a state saved before seeds were kept, or one that is not a state.
std::optional<juce::int64> seedKeptIn (const juce::MemoryBlock& state);

// Writes what the processor's own save gives: the bytes a host would store, or, for a file
// named *.xml, the XML document inside them. The reason when the file could not be written.
std::optional<juce::String> saveStateFile (DRProcessor& processor, const juce::File& file);
} // namespace render
