// A VST3 preset file (.vstpreset) read as a host reads it: the header ("VST3", the format
// version, the class ID as 32 hexadecimal digits, where the chunk list lies), then the chunk
// list, each chunk's four-character ID, offset and size. Every offset and size is checked
// against the file's length before a chunk is taken.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PresetFile
{
    int32_t version = 0;
    std::string classId;
    std::map<std::string, std::vector<char>> chunks; // by ID: "Comp", "Cont", "Info", ...
};

// The file's contents, or an empty error string's opposite: what was wrong with it.
struct PresetFileReading
{
    PresetFile file;
    std::string error;
};

PresetFileReading readPresetFile (const std::string& path);
