/*
 * Builds a table of damaged copies of one good state. findTrailer works backwards from the end of
 * the state to the offsets of the trailer's parts, and damageTrailer places its changes by those
 * offsets, with writeSize for the size field. Every entry starts from a fresh copy, so damages do
 * not add up, and carries two flags that say what a reader must still recover.
 */
#include "DamagedStates.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace
{
const std::string identifier = "JUCEPrivateData";
constexpr size_t sizeFieldLength = 8;

struct Trailer
{
    size_t sizeField = 0;    // offset of the 64-bit size
    size_t privateData = 0;  // offset of the ValueTree
    size_t zeros = 0;        // offset of the eight zero bytes before it
};

bool findTrailer (const StateBytes& state, Trailer& trailer)
{
    // The shortest state accepted is 31 bytes: the 15 of the identifier, the size field and the
    // zeros.
    if (state.size() < identifier.size() + 2 * sizeFieldLength
        || std::memcmp (state.data() + state.size() - identifier.size(), identifier.data(), identifier.size()) != 0)
        return false;

    trailer.sizeField = state.size() - identifier.size() - sizeFieldLength;
    uint64_t size = 0;
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
    // higher bytes.
    for (size_t i = 0; i < sizeFieldLength; ++i)
        size |= (uint64_t) (unsigned char) state[trailer.sizeField + i] << (8 * i);

    if (size + sizeFieldLength > trailer.sizeField)
        return false;
    // In a state of 200 bytes with private data of 40, sizeField is 200 - 15 - 8 = 177,
    // privateData 137 and zeros 129.
    trailer.privateData = trailer.sizeField - (size_t) size;
    trailer.zeros = trailer.privateData - sizeFieldLength;
    return true;
}

void writeSize (StateBytes& state, size_t at, uint64_t size)
{
    for (size_t i = 0; i < sizeFieldLength; ++i)
        state[at + i] = (char) (size >> (8 * i));
}
} // namespace

std::vector<DamagedState> damageTrailer (const StateBytes& good)
{
    Trailer t;
    if (! findTrailer (good, t))
        return {};

    // The ValueTree starts with its type name and its terminating zero, then the property count.
    const size_t propertyCount = t.privateData + identifier.size() + 1;
    // The first property: its name "Bypass" with its zero, then the var's byte count and type.
    const size_t varByteCount = propertyCount + 2 + 7;
    // Both counts are JUCE's compressed integers, here two bytes: a header with the number of
    // value bytes, then the value. With privateData at 137, propertyCount is 153, varByteCount 162
    // and varType 164.
    const size_t varType = varByteCount + 2;
    const uint64_t privateSize = t.sizeField - t.privateData;

    std::vector<DamagedState> states;
    // With whether the plug-in's part and the trailer are still whole.
    const auto add = [&] (const std::string& name, bool pluginPartIntact, bool trailerIntact,
                          const std::function<void (StateBytes&)>& damage)
    {
        StateBytes bytes = good;
        damage (bytes);
        states.push_back ({ name, std::move (bytes), pluginPartIntact, trailerIntact });
    };

    for (size_t i = 0; i < sizeFieldLength; ++i)
        add ("size field byte " + std::to_string (i) + " set to 0xFF", true, false,
             [&] (StateBytes& s) { s[t.sizeField + i] = (char) 0xFF; });

    // Cut to 32 bits, this size is the right one again: 40 becomes 4294967336, whose low half is
    // 40.
    add ("size field with bit 32 set", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, privateSize | (1ull << 32)); });
    add ("size field with bit 63 set", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, privateSize | (1ull << 63)); });
    add ("size field of 720896, past the state", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, 720896); });
    // One too many starts the private data on the last zero byte before it; one too few, in the
    // next entry, starts it on the second letter of the type name.
    add ("size field one past the private data", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, privateSize + 1); });
    add ("size field one short of the private data", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, privateSize - 1); });
    add ("size field reaching the start of the state", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, t.sizeField); });
    add ("size field zero", true, false, [&] (StateBytes& s) { writeSize (s, t.sizeField, 0); });

    // The header now takes in the old value and three letters of the name: 01, B, y and p make a
    // count of 0x70794201.
    add ("property count raised to a four-byte count", true, false, [&] (StateBytes& s) { s[propertyCount] = 0x04; });
    add ("property count negative", true, false, [&] (StateBytes& s) { s[propertyCount] = (char) 0x81; });
    add ("property count with a five-byte header", true, false, [&] (StateBytes& s) { s[propertyCount] = 0x05; });
    add ("property value's byte count raised to a four-byte count", true, false, [&] (StateBytes& s) { s[varByteCount] = 0x04; });
    add ("bypass stored as an array", true, false, [&] (StateBytes& s) { s[varType] = 0x07; });
    add ("bypass stored as binary data", true, false, [&] (StateBytes& s) { s[varType] = 0x08; });
    add ("type name without its end", true, false, [&] (StateBytes& s)
         { std::memset (s.data() + t.privateData, 'J', t.sizeField - t.privateData); });
    add ("private data all 0xFF", true, false, [&] (StateBytes& s)
         { std::memset (s.data() + t.privateData, 0xFF, t.sizeField - t.privateData); });
    add ("zero marker damaged", true, false, [&] (StateBytes& s) { s[t.zeros + 3] = 1; });
    // The size field keeps the old size, so the start worked out from it lies four bytes early,
    // among the zeros.
    add ("private data cut short", true, false, [&] (StateBytes& s)
         { s.erase (s.begin() + (std::ptrdiff_t) t.sizeField - 4, s.begin() + (std::ptrdiff_t) t.sizeField); });
    add ("last byte missing", true, false, [&] (StateBytes& s) { s.pop_back(); });
    add ("trailer alone", false, true, [&] (StateBytes& s) { s.erase (s.begin(), s.begin() + (std::ptrdiff_t) t.zeros); });
    add ("identifier alone", false, false, [&] (StateBytes& s) { s.erase (s.begin(), s.end() - (std::ptrdiff_t) identifier.size()); });
    add ("identifier and a size field", false, false, [&] (StateBytes& s) { s.erase (s.begin(), s.begin() + (std::ptrdiff_t) t.sizeField); });
    add ("identifier and a huge size field", false, false, [&] (StateBytes& s)
         {
             s.erase (s.begin(), s.begin() + (std::ptrdiff_t) t.sizeField);
             // The size field is now at offset 0. The largest 64-bit number wraps round to 7 when
             // eight is added.
             writeSize (s, 0, ~0ull);
         });
    return states;
}
