#include "shell/DRStateNumbers.h"

#include <cstdlib>
#include <limits>

namespace
{
// The leading number's sign and digits, as the framework's integer reader finds them: after
// white space, an optional sign, then the digits.
struct Leading
{
    bool negative = false;
    juce::String digits;
};

Leading leadingDigits (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (p.isWhitespace())
        ++p;
    Leading leading;
    if (*p == '-' || *p == '+')
        leading.negative = (p.getAndAdvance() == '-');
    auto start = p;
    while (p.isDigit())
        ++p;
    leading.digits = juce::String (start, p);
    return leading;
}

template <typename Integer>
Integer saturated (const juce::String& text, Integer (*framework) (const juce::String&))
{
    const auto leading = leadingDigits (text);
    if (leading.digits.length() <= std::numeric_limits<Integer>::digits10)
        return framework (text);

    // More digits than the type is sure to hold: added up here, stopping at its limit.
    using Wide = unsigned long long;
    const Wide limit = leading.negative ? (Wide) std::numeric_limits<Integer>::max() + 1 : (Wide) std::numeric_limits<Integer>::max();
    Wide value = 0;
    for (auto c : leading.digits)
    {
        const auto digit = (Wide) (c - '0');
        if (value > (limit - digit) / 10)
            return leading.negative ? std::numeric_limits<Integer>::min() : std::numeric_limits<Integer>::max();
        value = value * 10 + digit;
    }
    return leading.negative ? (Integer) (0 - value) : (Integer) value;
}

int frameworkInt (const juce::String& text) { return text.getIntValue(); }
juce::int64 frameworkInt64 (const juce::String& text) { return text.getLargeIntValue(); }
} // namespace

int DRStateNumbers::leadingInt (const juce::String& text) { return saturated<int> (text, frameworkInt); }
juce::int64 DRStateNumbers::leadingInt64 (const juce::String& text) { return saturated<juce::int64> (text, frameworkInt64); }

bool DRStateNumbers::frameworkOverflowsOn (const juce::String& text)
{
    // An exponent of more digits than an int holds, anywhere the reader may meet one.
    for (int i = text.indexOfAnyOf ("eE"); i >= 0; i = text.indexOfAnyOf ("eE", i + 1))
    {
        int at = i + 1;
        if (text[at] == '-' || text[at] == '+')
            ++at;
        int digits = 0;
        while (juce::CharacterFunctions::isDigit (text[at + digits]))
            ++digits;
        if (digits >= std::numeric_limits<int>::digits10)
            return true;
    }
    return false;
}

double DRStateNumbers::number (const juce::String& text)
{
    return frameworkOverflowsOn (text) ? std::strtod (text.toRawUTF8(), nullptr) : text.getDoubleValue();
}
