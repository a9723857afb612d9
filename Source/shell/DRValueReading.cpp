/*
 * Turns typed text into parameter values. Most readers pass the text to readNumber, which splits
 * it into a leading number and a unit, then accept only the units they know and scale to the
 * parameter's own units. Pitch takes a further step: the semitones go to the nearest label of the
 * current mode, whose grid position is then snapped. Choices and on/off words are matched as text.
 * No range is enforced on plain numbers here, so "150%" gives 1.5.
 */
#include "shell/DRValueReading.h"
#include "shell/DRParameterValues.h"
#include "engine/DRPitchTables.h"

#include <cmath>
#include <limits>

namespace
{
struct NumberAndUnit
{
    double number;
    juce::String unit; // what follows the number, spaces trimmed, lower case
};

// A decimal number at the start of the text (sign, digits, an optional fraction), read the same
// whatever the system's locale, and the rest of the text as its unit.
std::optional<NumberAndUnit> readNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto p = trimmed.getCharPointer();

    juce::String number;
    if (*p == '-' || *p == '+')
        number << juce::String::charToString (p.getAndAdvance());

    int digits = 0;
    // A second point ends the number: "1.2.3" gives 1.2 with unit ".3", which the readers then
    // refuse. A comma does the same, so "1,5" is refused rather than read as 1.
    while (juce::CharacterFunctions::isDigit (*p) || (*p == '.' && ! number.containsChar ('.')))
    {
        digits += juce::CharacterFunctions::isDigit (*p) ? 1 : 0;
        number << juce::String::charToString (p.getAndAdvance());
    }

    // A lone sign or point has no digit and is no number.
    if (digits == 0)
        return std::nullopt;

    // Only a sign, digits and one point get here, so no exponent is ever parsed: "1e5" is 1 with
    // unit "e5". A very long run of digits can still reach infinity, which the next check refuses.
    const double value = number.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;

    return NumberAndUnit { value, juce::String (p).trim().toLowerCase() };
}
} // namespace

std::optional<float> percentFromText (const juce::String& text)
{
    const auto read = readNumber (text);
    if (! read || ! (read->unit.isEmpty() || read->unit == "%"))
        return std::nullopt;
    return (float) (read->number / 100.0);
}

std::optional<float> millisecondsFromText (const juce::String& text)
{
    const auto read = readNumber (text);
    if (! read)
        return std::nullopt;
    if (read->unit.isEmpty() || read->unit == "ms")
        return (float) read->number;
    if (read->unit == "s")
        return (float) (read->number * 1000.0);
    return std::nullopt;
}

std::optional<double> semitonesFromText (const juce::String& text)
{
    const auto read = readNumber (text);
    if (! read)
        return std::nullopt;
    // The empty entry accepts a bare number. Units arrive trimmed and in lower case, so "12 ST"
    // matches "st".
    for (const auto* unit : { "", "st", "semitone", "semitones" })
        if (read->unit == unit)
            return read->number;
    return std::nullopt;
}

PitchStepReading nearestPitchStep (const juce::RangedAudioParameter& pitchMode, double semitones)
{
    // The parameter's plain value serves as the index of the mode's row of labels, so it must lie
    // within that table.
    const int mode = juce::roundToInt (plainValueOf (pitchMode));
    const auto& labels = DRPitchTables::get().labels[(size_t) mode];
    const int count = (int) labels.size();

    // Rows run upwards, so "<=" lets a later (upper) step win a tie.
    int nearest = 0;
    double nearestDistance = std::numeric_limits<double>::max();
    for (int k = 0; k < count; ++k)
    {
        // Labels are read as whole semitones, while the typed number may have a fraction: 7.4 lies
        // 0.4 from "+7" and is not exact.
        const double distance = std::abs (labels[(size_t) k].getIntValue() - semitones);
        if (distance <= nearestDistance)
        {
            nearest = k;
            nearestDistance = distance;
        }
    }

    // The step's own value, the one a drag snaps to and the step rule maps back to this step.
    const double onGrid = (double) nearest / (double) (count - 1) * 2.0 - 1.0;
    // The index is spread evenly over -1..1, which needs at least two steps: with 5 steps, index 3
    // gives 3 / 4 * 2 - 1 = 0.5.
    return { (float) snapPitchToMode (pitchMode, onGrid), labels[(size_t) nearest], nearestDistance == 0.0 };
}

std::optional<float> pitchFromText (const juce::RangedAudioParameter& pitchMode, const juce::String& text)
{
    if (const auto semitones = semitonesFromText (text))
        return nearestPitchStep (pitchMode, *semitones).value;
    return std::nullopt;
}

std::optional<float> integerFromText (const juce::String& text)
{
    const auto read = readNumber (text);
    if (! read || read->unit.isNotEmpty())
        return std::nullopt;
    // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13.
    return (float) std::round (read->number);
}

std::optional<float> choiceFromText (const juce::StringArray& choices, const juce::String& text)
{
    const auto trimmed = text.trim();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].equalsIgnoreCase (trimmed))
            return (float) i;
    return std::nullopt;
}

std::optional<float> switchFromText (const juce::String& text)
{
    const auto word = text.trim().toLowerCase();
    for (const auto* on : { "on", "yes", "true" })
        if (word == on)
            return 1.0f;
    for (const auto* off : { "off", "no", "false" })
        if (word == off)
            return 0.0f;

    // Words are tried first because readNumber finds no digits in them. A unit is refused, so
    // "50%" is neither on nor off.
    const auto read = readNumber (text);
    if (! read || read->unit.isNotEmpty())
        return std::nullopt;
    return read->number != 0.0 ? 1.0f : 0.0f;
}
