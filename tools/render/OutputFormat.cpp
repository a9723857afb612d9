/*
 * One table ties each output format to its command-line name, bit depth and container, and the
 * functions here answer from it. Lookups by format go through entryOf, while a typed name is
 * matched against the table's name column. Whether a format is floating point is not in the table
 * but decided by keepsPeaksAboveFullScale.
 */
#include "OutputFormat.h"

namespace render
{
namespace
{
struct Entry
{
    OutputFormat format;
    const char* name;
    int bits;
    bool flac;
};

// Entries are found by searching, not by position, so their order need not follow the enum. It
// does set the order of listOfFormatNames, and the first entry is the fallback of entryOf.
constexpr Entry entries[] = {
    { OutputFormat::wav16, "wav16", 16, false },  { OutputFormat::wav24, "wav24", 24, false },
    { OutputFormat::wav32f, "wav32f", 32, false }, { OutputFormat::flac16, "flac16", 16, true },
    { OutputFormat::flac24, "flac24", 24, true },
};

const Entry& entryOf (OutputFormat format)
{
    for (const auto& entry : entries)
        if (entry.format == format)
            return entry;
    // A format without an entry stops a debug build here; a release build carries on as wav16.
    jassertfalse;
    return entries[0];
}
} // namespace

juce::String nameOf (OutputFormat format) { return entryOf (format).name; }

std::optional<OutputFormat> formatNamed (const juce::String& name)
{
    for (const auto& entry : entries)
        if (name.equalsIgnoreCase (entry.name))
            return entry.format;
    return std::nullopt;
}

juce::String listOfFormatNames()
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);
    return names.joinIntoString (", ");
}

juce::String describe (OutputFormat format)
{
    const auto& entry = entryOf (format);
    return juce::String (entry.bits) + "-bit " + (keepsPeaksAboveFullScale (format) ? "float " : "")
         + (entry.flac ? "FLAC" : "WAV");
}

juce::String fileExtensionOf (OutputFormat format) { return entryOf (format).flac ? ".flac" : ".wav"; }

bool keepsPeaksAboveFullScale (OutputFormat format) { return format == OutputFormat::wav32f; }

int bitsPerSampleOf (OutputFormat format) { return entryOf (format).bits; }

std::unique_ptr<juce::AudioFormat> makeAudioFormat (OutputFormat format)
{
    if (entryOf (format).flac)
        return std::make_unique<juce::FlacAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}
} // namespace render
