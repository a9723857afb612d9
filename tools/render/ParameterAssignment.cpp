/*
 * Turns a "Name=value" text into a parameter and a normalised value, or into a message saying what
 * would have been accepted. parseAssignment splits the text and finds the parameter, readValue
 * picks a reader by the parameter's class, and the reader checks the value in the parameter's own
 * units before it is normalised at the very end. Nothing here changes the processor; that is left
 * to ParameterAssignment::apply. Pitch in semitones is read against the Pitch Mode the processor
 * holds at that moment, so a caller must apply earlier assignments before it parses later ones.
 */
#include "ParameterAssignment.h"
#include "Numbers.h"

#include "shell/DRValueReading.h"
#include "shell/ParameterIDs.h"

#include <cmath>
#include <optional>

namespace render
{
namespace
{
// The real value, or why the text was refused.
struct Accepted
{
    // In the parameter's own units, not yet 0 to 1; for a choice it is the index, for a switch 0
    // or 1.
    float value;
    juce::String note;
};
using Outcome = std::variant<Accepted, juce::String>;

// describeAcceptedValues spells this limit out as -24 to +24, so the two have to change together.
constexpr double widestTransposition = 24.0; // semitones either way, in every mode

juce::String quoted (const juce::String& text) { return "\"" + text + "\""; }

// The unit a value text shows after its number ("ms" of "250ms"); empty when it shows none.
juce::String unitOfValueText (const juce::RangedAudioParameter& parameter)
{
    // The unit is taken from the text of the default value: "250ms" loses its leading sign, digits
    // and point and leaves "ms". When nothing was stripped, as with a text such as "Off", the text
    // held no number and so shows no unit.
    const auto text = parameter.getText (parameter.getDefaultValue(), 0).trim();
    const auto unit = text.trimCharactersAtStart ("+-0123456789.").trim();
    return unit == text ? juce::String() : unit;
}

bool runsFromZeroToOne (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    return range.start == 0.0f && range.end == 1.0f;
}

std::optional<float> readSwitch (const juce::String& text)
{
    static const juce::StringArray onWords { "on", "true", "1" };
    static const juce::StringArray offWords { "off", "false", "0" };

    if (onWords.contains (text, true))
        return 1.0f;
    if (offWords.contains (text, true))
        return 0.0f;
    return std::nullopt;
}

std::optional<float> readChoice (const juce::AudioParameterChoice& parameter, const juce::String& text)
{
    // Texts are tried before indices, so with the choices "1", "2" and "4" the value "2" picks the
    // second entry, not the third.
    for (int i = 0; i < parameter.choices.size(); ++i)
        if (parameter.choices[i].equalsIgnoreCase (text))
            return (float) i;

    // Indices count from 0, so the last one accepted is the number of choices less one.
    if (const auto index = parseStrictInteger (text); index && *index >= 0 && *index < parameter.choices.size())
        return (float) *index;

    return std::nullopt;
}

// Both ends of the range are accepted. A value outside it is refused rather than moved to the
// nearest end, so the user learns of the mistake.
std::optional<float> readWholeNumber (const juce::AudioParameterInt& parameter, const juce::String& text)
{
    const auto range = parameter.getRange();
    const auto value = parseStrictInteger (text);
    if (! value || *value < range.getStart() || *value > range.getEnd())
        return std::nullopt;
    return (float) *value;
}

// Strips a percent sign or the parameter's unit, then checks the number that is left. "35%"
// becomes 35 * 0.01 = 0.35, and "250ms" becomes 250 for a parameter that shows "ms".
Outcome readNumber (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    auto number = text;
    double scale = 1.0;

    // Tested before the unit, so "%" means a share of a 0 to 1 range even where the parameter's
    // own text shows a percent sign.
    if (number.endsWithChar ('%'))
    {
        if (! runsFromZeroToOne (parameter))
            return "takes no percentages; it " + describeAcceptedValues (parameter);
        number = number.dropLastCharacters (1);
        scale = 0.01;
    }
    else if (const auto unit = unitOfValueText (parameter); unit.isNotEmpty() && number.endsWithIgnoreCase (unit))
    {
        number = number.dropLastCharacters (unit.length());
    }

    const auto value = parseStrictNumber (number);
    const auto& range = parameter.getNormalisableRange();
    // The range applies to the scaled value, so 100% is the highest percentage accepted and 101%
    // is refused.
    if (! value || *value * scale < range.start || *value * scale > range.end)
        return describeAcceptedValues (parameter);

    return Accepted { (float) (*value * scale), {} };
}

bool isPitch (const juce::RangedAudioParameter& parameter)
{
    return parameter.getParameterID() == ParameterIDs::pitch.toString();
}

// "Pitch" as musicians write it: semitones, snapped to the mode's nearest step. A bare number
// from -1 to 1 stays the control's value, so that commands written that way keep their sound.
Outcome readPitch (juce::AudioProcessor& processor, const juce::RangedAudioParameter& parameter,
                   const juce::String& text)
{
    // The bare number has to be tried first: "0.5" is the control's value, while "7" falls outside
    // -1 to 1 and "1st" is no bare number, so both go on to be read as semitones.
    const auto bare = parseStrictNumber (text);
    if (bare && *bare >= -1.0 && *bare <= 1.0)
    {
        juce::String note;
        // Within this range only -1 and 1 pass the test, the two values a user may well have meant
        // as one semitone.
        if (*bare != 0.0 && *bare == std::floor (*bare))
            note = "Pitch=" + text + " is read as the control's value " + formatNumber (*bare)
                 + " (the end of its range); for one semitone write Pitch=" + text + "st";
        return Accepted { (float) *bare, note };
    }

    if (text.endsWithChar ('%'))
        return "takes no percentages; it " + describeAcceptedValues (parameter);

    // Looked up anew on each call, since an earlier assignment may have changed the mode.
    auto* pitchMode = findParameter (processor, ParameterIDs::pitchMode.toString());
    const auto semitones = semitonesFromText (text);
    if (pitchMode == nullptr || ! semitones || std::abs (*semitones) > widestTransposition)
        return describeAcceptedValues (parameter);

    const auto step = nearestPitchStep (*pitchMode, *semitones);
    juce::String note;
    if (! step.exact)
        note = "Pitch Mode \"" + pitchMode->getCurrentValueAsText() + "\" has no step " + text.trim()
             + "; Pitch took the nearest, " + step.label;
    // The control's value for that step, not the number of semitones.
    return Accepted { step.value, note };
}

// Pitch comes before the class tests because it needs the processor to find its mode. Parameters
// that are no switch, choice or whole number fall through to readNumber.
Outcome readValue (juce::AudioProcessor& processor, const juce::RangedAudioParameter& parameter,
                   const juce::String& text)
{
    std::optional<float> value;

    if (isPitch (parameter))
        return readPitch (processor, parameter, text);

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        value = readSwitch (text);
    else if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        value = readChoice (*choice, text);
    else if (auto* whole = dynamic_cast<const juce::AudioParameterInt*> (&parameter))
        value = readWholeNumber (*whole, text);
    else
        return readNumber (parameter, text);

    // The three readers above only say yes or no, so the general description serves as the reason
    // for a refusal.
    if (value)
        return Accepted { *value, {} };
    return describeAcceptedValues (parameter);
}

juce::String listOfParameterNames (juce::AudioProcessor& processor)
{
    juce::StringArray names;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            names.add (quoted (ranged->getParameterID()));
    return names.joinIntoString (", ");
}
} // namespace

juce::RangedAudioParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    // The first match in the processor's order wins, with ID and name tested together for each
    // parameter. The 1024 is the longest name asked for, so that names are not cut short before
    // they are compared.
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID().equalsIgnoreCase (name) || ranged->getName (1024).equalsIgnoreCase (name))
                return ranged;
    return nullptr;
}

// Each phrase starts with a verb, so that callers can put "it" in front. The class tests follow
// those in readValue, and a new kind of parameter needs a branch in both.
juce::String describeAcceptedValues (const juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return "takes on, off, true, false, 1 or 0";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        juce::StringArray entries;
        for (int i = 0; i < choice->choices.size(); ++i)
            entries.add (juce::String (i) + " " + quoted (choice->choices[i]));
        return "takes one of " + entries.joinIntoString (", ") + " (the text or its index)";
    }

    if (auto* whole = dynamic_cast<const juce::AudioParameterInt*> (&parameter))
        return "takes a whole number from " + juce::String (whole->getRange().getStart()) + " to "
             + juce::String (whole->getRange().getEnd());

    const auto& range = parameter.getNormalisableRange();
    const auto unit = unitOfValueText (parameter);
    auto text = "takes a number from " + formatNumber (range.start) + " to " + formatNumber (range.end);
    // A "%" is left out here because readNumber would not take it as a unit; the percentage clause
    // below covers it where it applies.
    if (unit.isNotEmpty() && unit != "%")
        text << " " << unit;
    if (runsFromZeroToOne (parameter))
        text << " (or a percentage from 0% to 100%)";
    if (isPitch (parameter))
        text << ", or a step in semitones of the Pitch Mode from -24 to +24 (+12, -7, 12st; snapped to the"
                " mode's nearest step)";
    return text;
}

std::variant<ParameterAssignment, juce::String> parseAssignment (juce::AudioProcessor& processor,
                                                                 const juce::String& nameEqualsValue)
{
    // Only the first "=" separates, so any later one belongs to the value.
    const int equals = nameEqualsValue.indexOfChar ('=');
    if (equals < 0)
        return "expected Name=value, got " + quoted (nameEqualsValue);

    const auto name = nameEqualsValue.substring (0, equals).trim();
    const auto text = nameEqualsValue.substring (equals + 1).trim();

    auto* parameter = findParameter (processor, name);
    if (parameter == nullptr)
        return "unknown parameter " + quoted (name) + "; the parameters are " + listOfParameterNames (processor);

    const auto outcome = readValue (processor, *parameter, text);
    // The parts join into one sentence, such as "Mix" cannot be "loud": it takes a number from 0
    // to 1.
    if (const auto* why = std::get_if<juce::String> (&outcome))
        return quoted (parameter->getParameterID()) + " cannot be " + quoted (text) + ": it " + *why;

    const auto& accepted = std::get<Accepted> (outcome);
    // Normalising comes last because the readers and their messages work in real units. Index 2 of
    // five choices, for example, becomes 2 / 4 = 0.5.
    return ParameterAssignment { parameter, parameter->convertTo0to1 (accepted.value), accepted.note };
}
} // namespace render
