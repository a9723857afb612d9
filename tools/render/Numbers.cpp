/*
 * Reads numbers from text strictly, all or nothing, and writes them back without trailing zeros.
 */
#include "Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace render
{
std::optional<double> parseStrictNumber (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    if (trimmed.empty())
        return std::nullopt;

    const char* begin = trimmed.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const double value = std::strtod (begin, &end);

    // Refuses leftovers as in "12abc", overflow as in "1e999", and the words "inf" and "nan",
    // which strtod accepts.
    if (end != begin + trimmed.size() || errno == ERANGE || ! std::isfinite (value))
        return std::nullopt;

    // strtod also reads hexadecimal; a command line that says 0x10 most likely means something else.
    if (trimmed.find_first_of ("xX") != std::string::npos)
        return std::nullopt;

    return value;
}

std::optional<int> parseStrictInteger (const juce::String& text)
{
    const auto value = parseStrictNumber (text);
    if (! value || *value != std::floor (*value)
        || *value < (double) std::numeric_limits<int>::min() || *value > (double) std::numeric_limits<int>::max())
        return std::nullopt;

    return (int) *value;
}

juce::String formatNumber (double value)
{
    const juce::String text (value, 6, false);
    // Zeros are trimmed only after a decimal point: 48000.000000 becomes "48000." and then
    // "48000".
    return text.containsChar ('.') ? text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".") : text;
}
juce::String formatSeconds (double seconds)
{
    return formatNumber (std::round (seconds * 1000.0) / 1000.0);
}
} // namespace render
