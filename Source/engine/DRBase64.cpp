/*
 * Converts between raw bytes and a text of byte count, full stop and 6-bit characters. The encoder
 * and the decoding side share one alphabet: a constant string for writing, and a reverse table
 * built from it during static initialisation for reading. Callers that can't trust a text run the
 * count check first, since decode sizes its block from the number in front; both decode and
 * partial reads then go through the same bit loop.
 */
#include "engine/DRBase64.h"

#include <array>
#include <cstring>

namespace
{
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Indexed by character; -1 for characters the decoder skips. Like the framework's decoder,
// characters from '+' to 'z' that are not in the alphabet count as 0 rather than being skipped.
const std::array<signed char, 256> values = []
{
    std::array<signed char, 256> table {};
    table.fill (-1);
    // Must run before the alphabet is filled in, which overwrites these zeros with the real
    // values.
    for (int c = '+'; c <= 'z'; ++c)
        table[(size_t) c] = 0;
    for (int i = 0; i < 64; ++i)
        table[(unsigned char) alphabet[i]] = (signed char) i;
    return table;
}();
} // namespace

juce::String DRBase64::encode (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    // Rounded up, so 1 byte takes 2 characters and 3 bytes take 4.
    const size_t numChars = (size * 8 + 5) / 6;

    const auto prefix = juce::String (size) + ".";
    juce::HeapBlock<char> text (prefix.length() + numChars + 1);
    std::memcpy (text.get(), prefix.toRawUTF8(), (size_t) prefix.length());
    char* out = text.get() + prefix.length();

    size_t written = 0;
    for (size_t i = 0; written < numChars; i += 3)
    {
        // The first byte lands in the lowest bits, and bytes past the end stay zero. A single byte
        // 255 gives 63 then 3, written as "1.+C".
        juce::uint32 group = 0;
        for (size_t j = 0; j < 3; ++j)
            if (i + j < size)
                group |= (juce::uint32) bytes[i + j] << (8 * j);

        for (int k = 0; k < 4 && written < numChars; ++k, ++written)
            *out++ = alphabet[(group >> (6 * k)) & 63];
    }
    *out = 0;

    return juce::String (juce::CharPointer_UTF8 (text.get()));
}

bool DRBase64::decode (const juce::String& text, juce::MemoryBlock& block)
{
    const char* raw = text.toRawUTF8();
    const char* dot = std::strchr (raw, '.');
    if (dot == nullptr)
        return false;

    const auto size = (size_t) juce::String (raw, (size_t) (dot - raw)).getLargeIntValue();
    block.setSize (size, true);
    decodeInto (text, block.getData(), size);
    return true;
}

juce::int64 DRBase64::wholeByteCount (const juce::String& text, juce::int64 limit)
{
    const char* raw = text.toRawUTF8();
    const char* dot = std::strchr (raw, '.');
    // Twelve digits at most keep the count, and its product with 8 below, well inside 64 bits.
    if (dot == nullptr || dot == raw || dot - raw > 12)
        return -1;

    juce::int64 count = 0;
    for (const char* c = raw; c < dot; ++c)
    {
        if (*c < '0' || *c > '9')
            return -1;
        count = count * 10 + (*c - '0');
    }
    if (count > limit)
        return -1;

    // Six bits a character: the characters the decoder would take must cover every byte.
    const juce::int64 needed = (count * 8 + 5) / 6;
    // Counting stops once enough are found, so surplus characters are accepted.
    juce::int64 present = 0;
    for (const char* c = dot + 1; *c != 0 && present < needed; ++c)
        present += values[(unsigned char) *c] >= 0 ? 1 : 0;

    return present == needed ? count : -1;
}

void DRBase64::decodeInto (const juce::String& text, void* destination, size_t size)
{
    const char* raw = text.toRawUTF8();
    const char* dot = std::strchr (raw, '.');
    auto* bytes = static_cast<unsigned char*> (destination);
    std::memset (bytes, 0, size);
    if (dot == nullptr)
        return;

    // Six bits at a time into a little accumulator, flushed a byte at a time.
    juce::uint32 bits = 0;
    int numBits = 0;
    size_t position = 0;

    // Stopping at size lets a caller read just the start of a long text.
    for (const char* c = dot + 1; *c != 0 && position < size; ++c)
    {
        const int value = values[(unsigned char) *c];
        if (value < 0)
            continue;

        bits |= (juce::uint32) value << numBits;
        numBits += 6;

        // At most 6 bits wait from before, so one character never completes more than one byte.
        if (numBits >= 8)
        {
            bytes[position++] = (unsigned char) (bits & 0xff);
            bits >>= 8;
            numBits -= 8;
        }
    }

    // Reached with room left only when the text ran out early: the leftover bits become a partial
    // last byte.
    if (numBits > 0 && position < size)
        bytes[position] = (unsigned char) (bits & 0xff);
}
