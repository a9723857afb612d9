/*
 * Builds the two 16-byte class IDs the host compares with, and prints such IDs as hex. Each ID is
 * assembled from four words by classUid, whose byte order is chosen at compile time.
 */
#include "ClassIds.h"

#include <cstdio>

namespace
{
#if defined(_WIN32)
void putLittleEndian (Uid& uid, size_t offset, uint32_t value, int bytes)
{
    // Lowest byte first: the half 0x9182 is stored as 82 91.
    for (int i = 0; i < bytes; ++i)
        uid[offset + (size_t) i] = (char) (value >> (8 * i));
}
#endif

void putBigEndian (Uid& uid, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        uid[offset + (size_t) i] = (char) (value >> (24 - 8 * i));
}
} // namespace

Uid classUid (uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4)
{
    Uid uid {};
#if defined(_WIN32)
    putLittleEndian (uid, 0, w1, 4);
    putLittleEndian (uid, 4, w2 >> 16, 2);
    putLittleEndian (uid, 6, w2 & 0xffff, 2);
#else
    putBigEndian (uid, 0, w1);
    putBigEndian (uid, 4, w2);
#endif
    putBigEndian (uid, 8, w3);
    putBigEndian (uid, 12, w4);
    return uid;
}

// The array of five admits four characters and their terminator. Going through unsigned char keeps
// a negative char from spreading its sign bits over the other bytes.
uint32_t fourCharCode (const char (&code)[5])
{
    return (uint32_t) (unsigned char) code[0] << 24 | (uint32_t) (unsigned char) code[1] << 16
         | (uint32_t) (unsigned char) code[2] << 8 | (uint32_t) (unsigned char) code[3];
}

std::string toHex (const char* bytes)
{
    std::string text;
    char digits[3];
    for (int i = 0; i < 16; ++i)
    {
        // Without the unsigned char step, byte AB could print as FF, cut from FFFFFFAB.
        std::snprintf (digits, sizeof (digits), "%02X", (unsigned) (unsigned char) bytes[i]);
        text += digits;
    }
    return text;
}

const Uid processorClassId = classUid (0xABCDEF01, 0x9182FAEB, fourCharCode ("Pwck"), fourCharCode ("Drsl"));
const Uid controllerClassId = classUid (0xABCDEF01, 0x1234ABCD, fourCharCode ("Pwck"), fourCharCode ("Drsl"));
