/*
 * Builds VST3 preset files in memory. factoryProgramState takes a program's state from a fresh
 * processor, and componentState appends the wrapper's trailer to it; presetFile then sets the
 * result between a header and a chunk list. The layout is positional, so a change in the order or
 * width of a field must be carried into the offsets.
 */
#include "Vst3PresetFile.h"

#include "shell/DRProcessor.h"

namespace vst3presets
{
juce::String processorClassId()
{
    // The wrapper's processor component: two fixed words, then the manufacturer's and the
    // plug-in's four-character codes.
    const juce::uint32 words[] = { 0xABCDEF01u, 0x9182FAEBu, (juce::uint32) JucePlugin_ManufacturerCode,
                                   (juce::uint32) JucePlugin_PluginCode };
    juce::String id;
    // Widening from unsigned keeps the high bit from spreading into 16 digits, and the padding
    // keeps leading zeros: 0x1A2B becomes "00001A2B". Four words thus give exactly the 32
    // characters presetFile counts on.
    for (const auto word : words)
        id << juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8).toUpperCase();
    return id;
}

juce::MemoryBlock componentState (const juce::MemoryBlock& processorState)
{
    static constexpr const char* privateDataIdentifier = "JUCEPrivateData";

    juce::MemoryOutputStream trailer;
    trailer.writeInt64 (0);
    juce::ValueTree privateData (privateDataIdentifier);
    privateData.setProperty ("Bypass", juce::var (false), nullptr);
    privateData.writeToStream (trailer);
    // The size leaves out the eight zero bytes at the front and is taken before this number is
    // written: private data of 30 bytes makes the stream 38 long, and 30 is stored.
    trailer.writeInt64 ((juce::int64) (trailer.getDataSize() - sizeof (juce::int64)));
    trailer << privateDataIdentifier;

    juce::MemoryBlock state (processorState);
    state.append (trailer.getData(), trailer.getDataSize());
    return state;
}

juce::MemoryBlock factoryProgramState (int index)
{
    DRProcessor processor;
    // As the host's program change: choosing the program a fresh instance is on ("Default")
    // changes nothing, so that one is the plug-in exactly as it starts.
    if (processor.getCurrentProgram() != index)
        processor.setCurrentProgram (index);
    juce::MemoryBlock processorState;
    processor.getStateInformation (processorState);

    auto xml = juce::AudioProcessor::getXmlFromBinary (processorState.getData(), (int) processorState.getSize());
    jassert (xml != nullptr);
    // The seed is removed before componentState adds its trailer, because copyXmlToBinary rewrites
    // the whole block.
    xml->removeAttribute ("seed");
    juce::AudioProcessor::copyXmlToBinary (*xml, processorState);
    return componentState (processorState);
}

namespace
{
// The array type admits only four-letter literals; the terminating zero is the fifth element and
// is not written.
void writeChunkId (juce::MemoryOutputStream& out, const char (&id)[5])
{
    out.write (id, 4);
}
} // namespace

juce::MemoryBlock presetFile (const juce::MemoryBlock& state)
{
    // Identifier, version, class ID and list offset make 48 bytes, so a state of 1000 bytes puts
    // the chunk list at 1048.
    constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;

    juce::MemoryOutputStream out;
    writeChunkId (out, "VST3");
    out.writeInt (1);
    out << processorClassId();
    const auto listOffset = headerSize + (juce::int64) state.getSize();
    out.writeInt64 (listOffset);
    jassert (out.getPosition() == headerSize);

    out.write (state.getData(), state.getSize());

    writeChunkId (out, "List");
    out.writeInt (1);
    writeChunkId (out, "Comp");
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64) state.getSize());
    return out.getMemoryBlock();
}

juce::String presetFileName (const juce::String& presetName)
{
    auto name = presetName;
    // "A/B?" becomes "A_B_.vstpreset". Names that differ only in these characters end up the same.
    for (const auto character : juce::String ("\\*?/:<>|\""))
        name = name.replaceCharacter (character, '_');
    return name + ".vstpreset";
}
} // namespace vst3presets
