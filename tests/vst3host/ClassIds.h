// The plug-in's class IDs as the factory reports them on the platform the host runs on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using Uid = std::array<char, 16>;

// A class ID given as four 32-bit words, in the byte order VST3 uses on this platform: on
// Windows that of a COM GUID (the first word little-endian, the second as two little-endian
// halves, high half first, the third and fourth big-endian); elsewhere all four big-endian.
Uid classUid (uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4);

// Four ASCII characters read as one big-endian word.
uint32_t fourCharCode (const char (&code)[5]);

std::string toHex (const char* bytes);

extern const Uid processorClassId;
extern const Uid controllerClassId;
