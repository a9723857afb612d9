// The plug-in's class IDs as the factory reports them: in COM's byte order on Windows, as four
// big-endian words elsewhere (the native tests share this host's instance set-up).
#pragma once

#include <array>
#include <cstdint>
#include <string>

using Uid = std::array<char, 16>;

// A class ID given as four 32-bit words in the byte order of a COM GUID, which is what VST3 uses
// on Windows: the first word little-endian, the second as two little-endian halves (high half
// first), the third and fourth big-endian.
Uid comUid (uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4);

// Four ASCII characters read as one big-endian word.
uint32_t fourCharCode (const char (&code)[5]);

std::string toHex (const char* bytes);

extern const Uid processorClassId;
extern const Uid controllerClassId;
