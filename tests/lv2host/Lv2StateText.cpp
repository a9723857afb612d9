/*
 * Converts between raw state bytes and their text form, and edits the parameter values in between.
 * A test decodes a state string, swaps values in the embedded XML, encodes the result and wraps it
 * in Turtle for lilv to parse into a state. The functions share no mutable state, only the
 * alphabet that both directions of the encoding index.
 */
#include "Lv2StateText.h"

#include <cstdio>
#include <regex>

namespace
{
const std::string alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

const std::regex parameterPattern { R"re(<PARAM id="([^"]*)" value="([^"]*)")re" };

std::string turtleString (const std::string& text)
{
    std::string escaped;
    for (const unsigned char c : text)
    {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f)
        {
            char code[8];
            std::snprintf (code, sizeof (code), "\\u%04X", (unsigned) c);
            escaped += code;
        }
        else
        {
            escaped += (char) c;
        }
    }
    return escaped;
}
} // namespace

std::string encodeStateString (const std::string& bytes)
{
    std::string text = std::to_string (bytes.size()) + ".";
    unsigned accumulator = 0;
    int bits = 0;
    for (const unsigned char byte : bytes)
    {
        // New bits go above those still waiting. The single byte 65 gives 65 & 63 = 1, "A", then
        // the two bits left over give 1 again, so the text is "1.AA".
        accumulator |= (unsigned) byte << bits;
        for (bits += 8; bits >= 6; bits -= 6)
        {
            text += alphabet[accumulator & 63];
            accumulator >>= 6;
        }
    }
    if (bits > 0)
        text += alphabet[accumulator & 63];
    return text;
}

std::optional<std::string> decodeStateString (const std::string& text)
{
    const auto dot = text.find ('.');
    if (dot == std::string::npos || dot == 0)
        return std::nullopt;
    const auto size = std::stoul (text.substr (0, dot));

    std::string bytes;
    unsigned accumulator = 0;
    int bits = 0;
    for (const char c : text.substr (dot + 1))
    {
        const auto value = alphabet.find (c);
        // Characters outside the alphabet are skipped and add no bits.
        if (value == std::string::npos)
            continue;
        accumulator |= (unsigned) value << bits;
        for (bits += 6; bits >= 8 && bytes.size() < size; bits -= 8)
        {
            bytes += (char) (accumulator & 255);
            accumulator >>= 8;
        }
    }
    // Text that ends early is padded with zeros to the announced size.
    bytes.resize (size, '\0');
    return bytes;
}

std::map<std::string, float> parameterValuesIn (const std::string& stateBytes)
{
    std::map<std::string, float> values;
    for (std::sregex_iterator match (stateBytes.begin(), stateBytes.end(), parameterPattern), end; match != end; ++match)
        values[(*match)[1].str()] = std::stof ((*match)[2].str());
    return values;
}

std::string withParameterValues (std::string stateBytes, const std::map<std::string, float>& values)
{
    for (const auto& [id, value] : values)
    {
        // An ID the state does not hold matches nothing and leaves the bytes as they were.
        const std::regex pattern { "<PARAM id=\"" + id + "\" value=\"[^\"]*\"" };
        stateBytes = std::regex_replace (stateBytes, pattern, "<PARAM id=\"" + id + "\" value=\"" + std::to_string (value) + "\"");
    }

    // The header in front of the XML holds its length.
    const auto length = (uint32_t) (stateBytes.size() - 8 - 1);
    // New values can change the XML's length, so it is rewritten, least significant byte first, in
    // bytes 4 to 7. A state of 309 bytes, less the 8-byte header and one final byte, gives 300,
    // stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        stateBytes[(size_t) (4 + i)] = (char) ((length >> (8 * i)) & 255);
    return stateBytes;
}

LilvState* stateHoldingOnly (Lv2Host& host, const std::string& pluginUri, const std::string& stateString,
                             bool portsHoldValues)
{
    const auto mark = portsHoldValues ? " ; <" + pluginUri + ":PortsHoldValues> true" : std::string();
    const auto turtle = "<urn:drissel:saved-project> a <http://lv2plug.in/ns/ext/presets#Preset> ;\n"
                        "    <http://lv2plug.in/ns/lv2core#appliesTo> <" + pluginUri + "> ;\n"
                        "    <http://lv2plug.in/ns/ext/state#state> [ <" + pluginUri + ":StateString> \""
                        + turtleString (stateString) + "\"" + mark + " ] .\n";
    return lilv_state_new_from_string (host.getWorld(), host.getMap(), turtle.c_str());
}
