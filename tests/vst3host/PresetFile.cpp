/*
 * Reads a preset file whole into memory, follows its header to the chunk list and copies each
 * listed chunk out under its name. Offsets, sizes and the entry count are checked before they are
 * used to reach into the bytes, and the first failed check returns a message with an empty file
 * record.
 */
#include "PresetFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
// Name, version, class ID as 32 characters, then the list offset, which therefore starts at byte
// 40.
constexpr size_t headerSize = 4 + 4 + 32 + 8;

// Little-endian, as the VST3 SDK writes preset files on every platform.
uint64_t littleEndian (const std::vector<char>& bytes, size_t at, size_t length)
{
    uint64_t value = 0;
    // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended over
    // the higher bytes.
    for (size_t i = 0; i < length; ++i)
        value |= (uint64_t) (unsigned char) bytes[at + i] << (8 * i);
    return value;
}
} // namespace

PresetFileReading readPresetFile (const std::string& path)
{
    PresetFileReading reading;
    std::ifstream stream (path, std::ios::binary);
    if (! stream)
        return { {}, "cannot open " + path };
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());

    if (bytes.size() < headerSize || std::memcmp (bytes.data(), "VST3", 4) != 0)
        return { {}, "no \"VST3\" header" };
    reading.file.version = (int32_t) littleEndian (bytes, 4, 4);
    reading.file.classId.assign (bytes.data() + 8, 32);

    const auto listOffset = littleEndian (bytes, 40, 8);
    // The size is at least 48 here, so subtracting the 8 bytes for the list's name and count
    // cannot wrap.
    if (listOffset < headerSize || listOffset > bytes.size() - 8 || std::memcmp (bytes.data() + listOffset, "List", 4) != 0)
        return { {}, "no chunk list where the header says (" + std::to_string (listOffset) + ")" };

    const auto count = littleEndian (bytes, (size_t) listOffset + 4, 4);
    constexpr size_t entrySize = 4 + 8 + 8;
    // Dividing avoids a product that could overflow. A 100-byte file with its list at 48 has room
    // for (100 - 48 - 8) / 20 = 2 entries.
    if (count > (bytes.size() - listOffset - 8) / entrySize)
        return { {}, "a chunk list of " + std::to_string (count) + " entries in a file of " + std::to_string (bytes.size()) + " bytes" };

    for (size_t i = 0; i < count; ++i)
    {
        const size_t entry = (size_t) listOffset + 8 + i * entrySize;
        const std::string id (bytes.data() + entry, 4);
        const auto offset = littleEndian (bytes, entry + 4, 8);
        const auto size = littleEndian (bytes, entry + 12, 8);
        // offset is compared with listOffset first, so the subtraction cannot wrap; a sum of
        // offset and size could.
        if (offset < headerSize || offset > listOffset || size > listOffset - offset)
            return { {}, "chunk \"" + id + "\" lies outside the data (offset " + std::to_string (offset) + ", size " + std::to_string (size) + ")" };
        if (reading.file.chunks.count (id) != 0)
            return { {}, "two chunks \"" + id + "\"" };
        reading.file.chunks[id].assign (bytes.data() + offset, bytes.data() + offset + size);
    }
    return reading;
}
