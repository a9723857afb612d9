/*
 * Takes an input apart layer by layer, damages one layer and puts the rest back around it. mutate
 * turns LV2 text into state bytes, mutateState splits those into length field, XML and trailer,
 * and the audio element's text is decoded to a WAV image for mutateImage or changed as it stands
 * by mutateText. When the outer layers cannot be read, or the result exceeds maxSize, the
 * untouched input goes to LLVMFuzzerMutate instead. mutate and countInput also raise process-wide
 * counters, which the handler registered by reportAtExit prints.
 */
#include "StructuredMutator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate (std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Random = std::minstd_rand;

std::atomic<long long> structuredInputs { 0 }, inputsRun { 0 }, inputsWithCapture { 0 };
const char* reportedTarget = "";

// The framework's base-64 text: the byte count, a full stop, six bits a character from the
// least significant end of each byte.
constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

// Three bytes make four characters. Bits left over at the end go out as one more character, padded
// with zeros: the single byte 255 gives 63 and then 3, so the text is "1.+C".
std::string encode (const Bytes& bytes)
{
    std::string text = std::to_string (bytes.size()) + ".";
    unsigned int accumulator = 0;
    int bits = 0;
    for (auto byte : bytes)
    {
        accumulator |= (unsigned int) byte << bits;
        bits += 8;
        while (bits >= 6)
        {
            text += alphabet[accumulator & 63];
            accumulator >>= 6;
            bits -= 6;
        }
    }
    if (bits > 0)
        text += alphabet[accumulator & 63];
    return text;
}

// The declared count alone fixes the size of the result: text that ends early leaves zeros, and
// text beyond it is ignored. A count of 0 succeeds with no bytes. On false, bytes is left as it
// was.
bool decode (const std::string& text, Bytes& bytes)
{
    const auto dot = text.find ('.');
    // With at most nine characters before the full stop the number cannot overflow strtoul; the
    // test after it caps the allocation at 16 MiB and also refuses a negative count, which wraps
    // to a huge one.
    if (dot == std::string::npos || dot == 0 || dot > 9)
        return false;
    const auto count = std::strtoul (text.substr (0, dot).c_str(), nullptr, 10);
    if (count > (16u << 20))
        return false;

    bytes.assign (count, 0);
    unsigned int accumulator = 0;
    int bits = 0;
    size_t at = 0;
    for (size_t i = dot + 1; i < text.size() && at < count; ++i)
    {
        const auto* found = std::strchr (alphabet, text[i]);
        // strchr also finds the alphabet's terminator when the text holds a zero byte; without the
        // second test that byte would count as the value 64.
        if (found == nullptr || *found == 0)
            continue;
        accumulator |= (unsigned int) (found - alphabet) << bits;
        bits += 6;
        if (bits >= 8)
        {
            bytes[at++] = (std::uint8_t) (accumulator & 0xff);
            accumulator >>= 8;
            bits -= 8;
        }
    }
    return true;
}

// Writes the lowest byte first and drops bytes past the image's end, so callers can use fixed
// header offsets even after the image was cut short. A value wider than the field loses its upper
// bytes: 768000 in two bytes becomes 47104.
void put (Bytes& image, size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width && at + (size_t) i < image.size(); ++i)
        image[at + (size_t) i] = (std::uint8_t) (value >> (8 * i));
}

// A capture in the form the recorder writes, of a few frames of noise.
Bytes recordedImage (Random& random, std::uint32_t frames, std::uint32_t rate)
{
    // The header is 12 bytes for RIFF and WAVE, 60 for JUNK, 24 for the format chunk and 8 for the
    // data chunk's name and size. A frame is two 24-bit samples, so 10 frames make 164 bytes, with
    // 156 at offset 4 and 60 at offset 100.
    Bytes image (104 + 6 * (size_t) frames, 0);
    std::memcpy (image.data(), "RIFF", 4);
    put (image, 4, (std::uint32_t) image.size() - 8, 4);
    std::memcpy (image.data() + 8, "WAVEJUNK", 8);
    put (image, 16, 52, 4);
    std::memcpy (image.data() + 72, "fmt ", 4);
    put (image, 76, 16, 4);
    put (image, 80, 1, 2);
    put (image, 82, 2, 2);
    put (image, 84, rate, 4);
    put (image, 88, rate * 6, 4);
    put (image, 92, 6, 2);
    put (image, 94, 24, 2);
    std::memcpy (image.data() + 96, "data", 4);
    put (image, 100, 6 * frames, 4);
    for (size_t i = 104; i < image.size(); ++i)
        image[i] = (std::uint8_t) random();
    return image;
}

// Where the recorder puts its header's fields, with their widths, and values worth trying.
struct Field
{
    size_t at;
    int width;
};
// The last two entries do not start a field: 102 is the upper half of the data size at 100, and 98
// the last two letters of the chunk name at 96.
constexpr Field fields[] = { { 4, 4 },  { 16, 4 }, { 76, 4 }, { 80, 2 }, { 82, 2 },  { 84, 4 },
                             { 88, 4 }, { 92, 2 }, { 94, 2 }, { 100, 4 }, { 102, 2 }, { 98, 2 } };
constexpr std::uint32_t interesting[] = {
    0,     1,      2,      3,      6,      8,       16,         24,         32,         64,          0xfffe,
    0x7fff, 0x8000, 0xffff, 32770,  8216,   1921,    2881,       1441,       5760,       5761,        7999,
    8000,  44100,  48000,  96000,  192000, 768000,  768001,     4194304,    2000000000, 0x7fffffff,  0x80000000,
    0xfffffff0, 0xffffffff,
};

// The image must not be empty, or pick would divide by zero. The loop in mutateState tests this
// before each call, because the cut in case 5 can leave nothing.
void mutateImage (Bytes& image, Random& random)
{
    const auto pick = [&] (size_t n) { return (size_t) (random() % n); };

    switch (pick (9))
    {
        case 0: case 1: case 2: // a header field to a value that matters
        {
            const auto& field = fields[pick (std::size (fields))];
            put (image, field.at, interesting[pick (std::size (interesting))], field.width);
            break;
        }
        case 3: // a header field to anything
        {
            const auto& field = fields[pick (std::size (fields))];
            put (image, field.at, (std::uint32_t) random(), field.width);
            break;
        }
        case 4: // another format in consistent fields: channels, bits and the frame's size
        {
            const std::uint32_t channels = pick (2) == 0 ? 1 + (std::uint32_t) pick (4) : interesting[pick (std::size (interesting))] & 0xffff;
            const std::uint32_t bits[] = { 8, 16, 24, 32, 64, 8216 };
            const auto b = bits[pick (std::size (bits))];
            put (image, 80, pick (2) == 0 ? 3 : 1, 2);
            put (image, 82, channels, 2);
            put (image, 94, b, 2);
            // Two channels of 24 bits give a frame of 6 bytes; a result too big for the field
            // keeps its low 16 bits.
            put (image, 92, channels * b / 8, 2);
            break;
        }
        case 5: // cut short, or longer than declared
            if (pick (2) == 0 && ! image.empty())
                image.resize (pick (image.size()));
            else
                image.resize (image.size() + 1 + pick (64), (std::uint8_t) random());
            break;
        case 6: // loud, extreme or random samples
            // Above 110 bytes there are at least two whole samples, so the subtraction cannot wrap
            // and pick never gets zero. Values land on sample boundaries: 116 bytes hold four, at
            // 104, 107, 110 and 113.
            for (int n = 0, count = 1 + (int) pick (16); n < count && image.size() > 110; ++n)
            {
                const std::uint32_t values[] = { 0x7fffff, 0x800000, 0, (std::uint32_t) random() };
                put (image, 104 + 3 * pick ((image.size() - 104) / 3), values[pick (4)], 3);
            }
            break;
        case 7: // a chunk name broken
            // The offsets are the starts of the five names, and pick (4) chooses the letter; in an
            // image cut shorter than that, the last byte is hit instead.
            image[std::min (image.size() - 1, std::vector<size_t> { 0, 8, 12, 72, 96 }[pick (5)] + pick (4))] = (std::uint8_t) random();
            break;
        default: // any byte of the header
            image[pick (std::min<size_t> (image.size(), 104))] = (std::uint8_t) random();
            break;
    }
}

// The text of the capture changed as text: its byte count, or characters taken out or put in.
void mutateText (std::string& text, Random& random)
{
    const auto pick = [&] (size_t n) { return (size_t) (random() % n); };
    const auto dot = text.find ('.');
    switch (pick (4))
    {
        case 0:
        {
            const char* counts[] = { "0", "-5", "99999999999", "4294967295", "2147483648", "105", "104" };
            text = std::string (pick (2) == 0 ? counts[pick (std::size (counts))] : std::to_string (random()))
                 + text.substr (dot == std::string::npos ? 0 : dot);
            break;
        }
        // Takes away at least one character and leaves at least one: a text of five keeps one to
        // four.
        case 1: if (text.size() > 2) text.resize (text.size() - 1 - pick (text.size() - 1)); break;
        case 2: text.insert (pick (text.size() + 1), 1, "=!*\n "[pick (5)]); break;
        default: if (dot != std::string::npos) text.erase (dot, 1); break;
    }
}

// The state's own bytes with its capture changed, or given one; false when they hold no state.
bool mutateState (Bytes& state, Random& random)
{
    if (state.size() < 9 || std::memcmp (state.data(), "VC2!", 4) != 0)
        return false;

    const std::uint32_t declared = state[4] | (state[5] << 8) | (state[6] << 16) | ((std::uint32_t) state[7] << 24);
    // A declared length beyond the data is cut to what is there; whatever follows the XML is the
    // trailer, put back unchanged at the end.
    const size_t end = std::min (state.size(), 8 + (size_t) declared);
    std::string xml (state.begin() + 8, state.begin() + (long) end);
    const auto trailer = Bytes (state.begin() + (long) end, state.end());

    auto open = xml.find ("<audio");
    if (open == std::string::npos)
    {
        // Frozen, with a capture of its own.
        const auto freeze = xml.find ("\"Freeze\" value=\"");
        if (freeze != std::string::npos)
            xml.replace (freeze + 16, xml.find ('"', freeze + 16) - (freeze + 16), "1.0");
        const auto close = xml.rfind ("</state>");
        if (close == std::string::npos)
            return false;
        const std::uint32_t rates[] = { 0, 44100, 48000, 96000 };
        // Position and frame count are drawn separately, so the position may lie past the end of
        // the ring.
        xml.insert (close, "<audio position=\"" + std::to_string (random() % 2000) + "\">"
                               + encode (recordedImage (random, (std::uint32_t) (random() % 2000), rates[random() % 4]))
                               + "</audio>");
        open = xml.find ("<audio");
    }

    const auto textStart = xml.find ('>', open);
    const auto textEnd = xml.find ("</audio>", open);
    if (textStart == std::string::npos || textEnd == std::string::npos || textEnd < textStart)
        return false;

    auto text = xml.substr (textStart + 1, textEnd - textStart - 1);
    Bytes image;
    // Text that does not decode, or decodes to nothing, can only be changed as text; this also
    // keeps an empty image away from mutateImage.
    if (random() % 8 == 0 || ! decode (text, image) || image.empty())
        mutateText (text, random);
    else
    {
        for (int n = 0, count = 1 + (int) (random() % 3); n < count && ! image.empty(); ++n)
            mutateImage (image, random);
        text = encode (image);
        if (random() % 8 == 0)
            mutateText (text, random);
    }
    xml.replace (textStart + 1, textEnd - textStart - 1, text);

    // The write position too, now and then.
    if (random() % 8 == 0)
    {
        const auto at = xml.find ("position=\"", open);
        const char* positions[] = { "-1", "2147483647", "-2147483648", "99999999999999999999", "nan", "" };
        if (at != std::string::npos)
            xml.replace (at + 10, xml.find ('"', at + 10) - (at + 10), positions[random() % 6]);
    }

    // The length field follows the text, but for now and then.
    const auto length = (std::uint32_t) (random() % 16 == 0 ? declared : xml.size());
    state.assign ({ 'V', 'C', '2', '!', (std::uint8_t) length, (std::uint8_t) (length >> 8), (std::uint8_t) (length >> 16),
                    (std::uint8_t) (length >> 24) });
    state.insert (state.end(), xml.begin(), xml.end());
    state.insert (state.end(), trailer.begin(), trailer.end());
    return true;
}
} // namespace

std::size_t structured::mutate (Form form, std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned int seed)
{
    Random random (seed);
    if (random() % 4 == 0)
        return LLVMFuzzerMutate (data, size, maxSize);

    // The work is done on a copy, because each later fallback hands the original bytes in data to
    // LLVMFuzzerMutate.
    Bytes state;
    if (form == Form::lv2Text)
    {
        if (! decode (std::string (reinterpret_cast<const char*> (data), size), state))
            return LLVMFuzzerMutate (data, size, maxSize);
    }
    else
    {
        state.assign (data, data + size);
        // A VST3 state may carry the plug-in's bytes after a header of the wrapper's.
    }

    bool mutated = false;
    try
    {
        mutated = mutateState (state, random);
    }
    catch (const std::exception&)
    {
        // Text so damaged that a position taken from it lies outside it: mutate it as bytes.
    }
    if (! mutated)
        return LLVMFuzzerMutate (data, size, maxSize);

    Bytes out = state;
    if (form == Form::lv2Text)
    {
        const auto text = encode (state);
        out.assign (text.begin(), text.end());
    }
    // The buffer behind data holds maxSize bytes, so a longer result must not be copied into it.
    // Only results that pass here are counted as structured.
    if (out.size() > maxSize)
        return LLVMFuzzerMutate (data, size, maxSize);

    std::memcpy (data, out.data(), out.size());
    ++structuredInputs;
    return out.size();
}

bool structured::holdsCapture (Form form, const std::uint8_t* data, std::size_t size)
{
    static const std::string element = "<audio";
    if (form == Form::stateBytes)
        return std::search (data, data + size, element.begin(), element.end()) != data + size;

    // The element's name shows only after decoding, since the base-64 alphabet has no "<".
    Bytes state;
    return decode (std::string (reinterpret_cast<const char*> (data), size), state)
        && std::search (state.begin(), state.end(), element.begin(), element.end()) != state.end();
}

void structured::countInput (Form form, const std::uint8_t* data, std::size_t size)
{
    ++inputsRun;
    if (holdsCapture (form, data, size))
        ++inputsWithCapture;
}

void structured::reportAtExit (const char* target)
{
    // An atexit handler takes no arguments, so the name goes through a global; only the pointer is
    // kept, so the string must live until exit, as a literal does.
    reportedTarget = target;
    std::atexit ([]
    {
        std::fprintf (stderr, "%s: %lld inputs run, %lld of them states holding a capture; %lld made by the capture mutations\n",
                      reportedTarget, inputsRun.load(), inputsWithCapture.load(), structuredInputs.load());
    });
}
