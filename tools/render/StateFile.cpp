#include "StateFile.h"

#include <climits>
#include <cstring>

namespace render
{
namespace
{
// The framework's binary wrapper: a magic number, the length of the text, the text, a zero.
constexpr juce::uint32 binaryMagic = 0x21324356;
constexpr size_t headerSize = 8;

bool isBinaryForm (const juce::MemoryBlock& bytes)
{
    return bytes.getSize() > headerSize && juce::ByteOrder::littleEndianInt (bytes.getData()) == binaryMagic;
}

// The text wrapped the way the framework wraps it, so the processor's restore, with its checks
// on hostile input, is the one and only reader of the document.
juce::MemoryBlock wrapText (const juce::MemoryBlock& text)
{
    // Text editors may put a byte-order mark in front, which the framework never writes.
    const bool marked = text.getSize() >= 3 && std::memcmp (text.getData(), "\xEF\xBB\xBF", 3) == 0;
    const auto* start = juce::addBytesToPointer (text.getData(), marked ? 3 : 0);
    const auto length = text.getSize() - (marked ? 3 : 0);

    juce::MemoryOutputStream out;
    out.writeInt ((int) binaryMagic);
    out.writeInt ((int) length);
    out.write (start, length);
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The XML text inside the binary form.
juce::MemoryBlock textOf (const juce::MemoryBlock& binary)
{
    const auto length = (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (binary.getData(), 4));
    return { juce::addBytesToPointer (binary.getData(), headerSize), juce::jmin (length, binary.getSize() - headerSize) };
}
} // namespace

std::variant<juce::MemoryBlock, juce::String> readStateFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return "cannot read the state \"" + file.getFullPathName() + "\": no such file";

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return "cannot read the state \"" + file.getFullPathName() + "\"";
    return bytes;
}

std::optional<juce::int64> seedKeptIn (const juce::MemoryBlock& state)
{
    // The restore takes only seeds of plain digits, so a negative one is never a state's.
    DRProcessor processor;
    processor.engine->seedRandom (-1);
    if (loadState (processor, state))
        return {};
    const auto seed = processor.engine->getRandomSeed();
    return seed >= 0 ? std::optional<juce::int64> (seed) : std::nullopt;
}

std::optional<juce::String> loadState (DRProcessor& processor, const juce::MemoryBlock& state)
{
    const auto binary = isBinaryForm (state) ? state : wrapText (state);
    if (binary.getSize() > (size_t) INT_MAX)
        return "the state is too large";

    // The restore reports nothing, by design: a host must never fail on a project. Whether it
    // took the document shows in what it touched: it always sets the editor width from a
    // document it could read, and gives the parameters a new tree only when it found them.
    const int widthBefore = processor.editorWidth;
    const auto treeBefore = processor.parameters.state;
    processor.editorWidth = INT_MIN;

    processor.setStateInformation (binary.getData(), (int) binary.getSize());

    const bool documentRead = processor.editorWidth != INT_MIN;
    if (! documentRead)
        processor.editorWidth = widthBefore;

    if (! documentRead)
        return juce::String ("it is not a state saved by Drissel (neither the bytes a host stores nor the XML inside them)");
    if (processor.parameters.state == treeBefore)
    {
        processor.editorWidth = widthBefore;
        return juce::String ("it is an XML document, but holds no Drissel parameters");
    }
    return std::nullopt;
}

std::optional<juce::String> saveStateFile (DRProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto bytes = file.hasFileExtension ("xml") ? textOf (state) : state;

    const auto cannotWrite = "cannot write the state \"" + file.getFullPathName() + "\"";
    if (file.isDirectory())
        return cannotWrite + ": it is a folder";
    if (! file.getParentDirectory().createDirectory())
        return cannotWrite + ": cannot create its folder";

    juce::TemporaryFile temporary (file);
    if (! temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize()) || ! temporary.overwriteTargetFileWithTemporary())
        return cannotWrite;
    return std::nullopt;
}
} // namespace render
