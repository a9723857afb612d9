/*
 * Works out where each render goes before any audio is made, and refuses the whole call with a
 * message at the first target that would clash. outputFilesFor walks the inputs in order and takes
 * either the --out path or a name that expand builds from the --name pattern. Values put into a
 * name pass through fileSafe, so a preset or setting cannot add a folder to the path. The results
 * line up with the inputs by index, which the message about two inputs sharing a file relies on.
 */
#include "OutputNames.h"
#include "PresetNames.h"

#include "shell/DRPresetBank.h"

#include <cstring>

namespace render
{
namespace
{
juce::String quoted (const juce::File& file) { return "\"" + file.getFullPathName() + "\""; }

// A field's text as part of a file name: what a file system of Linux, macOS or Windows refuses
// in a name, a path separator above all, becomes "_".
juce::String fileSafe (const juce::String& text)
{
    juce::String safe;
    // Control characters, those below 32, are replaced too. "A/B: 1" becomes "A_B_ 1".
    for (auto c : text)
        safe << (c < 32 || juce::String ("/\\:*?\"<>|").containsChar (c) ? juce::String ("_") : juce::String::charToString (c));
    return safe;
}

juce::String orNone (const juce::String& text) { return text.isEmpty() ? juce::String ("none") : text; }

// The --set texts in the order given, each without the spaces around it. The --at changes are not
// part of the field.
juce::String settingsField (const RenderOptions& options)
{
    juce::StringArray settings;
    for (const auto& assignment : options.assignments)
        settings.add (assignment.trim());
    return settings.joinIntoString (",");
}

// On return from expand, one of the two is filled: a name that is not blank, or a problem.
struct Expanded
{
    juce::String name;
    juce::String problem; // why the pattern names no file, or empty
};

// The pattern with its fields filled in, or why it cannot name a file.
Expanded expand (const juce::String& pattern, const juce::File& input,
                                                 const RenderOptions& options, juce::int64 seed)
{
    // Every value is worked out even if the pattern doesn't use it. The state's path may be
    // relative or empty here, as only its file name is taken, hence the call that skips the path
    // check.
    const std::pair<const char*, juce::String> fields[] = {
        { "{input}", input == juce::File() ? juce::String ("drissel-demo") : input.getFileNameWithoutExtension() },
        { "{preset}", orNone (options.preset ? juce::String (presetBank[(size_t) *options.preset].name) : juce::String()) },
        { "{state}", orNone (juce::File::createFileWithoutCheckingPath (options.statePath).getFileNameWithoutExtension()) },
        { "{settings}", orNone (settingsField (options)) },
        { "{seed}", juce::String (seed) },
    };

    juce::String name;
    // One pass from left to right, with i moved on inside the body. Inserted values are not
    // scanned again, so an input named "{seed}.wav" keeps "{seed}" in its output name.
    for (int i = 0; i < pattern.length();)
    {
        bool matched = false;
        for (const auto& [field, value] : fields)
            if (pattern.substring (i).startsWith (field))
            {
                name << fileSafe (value);
                i += (int) strlen (field);
                matched = true;
                break;
            }
        if (matched)
            continue;
        // A brace that starts none of the fields, as in "{sed}", is refused rather than kept, so a
        // misspelt field can't end up in a file name. Fields match in lower case only.
        if (pattern[i] == '{' || pattern[i] == '/' || pattern[i] == '\\')
            return { {}, "--name takes a file name with the fields {input}, {preset}, {state}, {settings} and "
                         "{seed}, and no folder, not \"" + pattern + "\"" };
        name << juce::String::charToString (pattern[i++]);
    }
    if (name.trim().isEmpty() || name == "." || name == "..")
        return { {}, "--name gives no file name: \"" + pattern + "\"" };
    return { name, {} };
}
} // namespace

std::variant<juce::Array<juce::File>, juce::String> outputFilesFor (const juce::Array<juce::File>& inputs,
                                                                    const RenderOptions& options,
                                                                    const juce::File& workingDirectory,
                                                                    juce::int64 seed)
{
    juce::Array<juce::File> outputs;

    for (int i = 0; i < inputs.size(); ++i)
    {
        juce::File output;
        if (options.outputPath.isNotEmpty())
        {
            // An absolute --out path replaces the working directory, and no extension is added to
            // it.
            output = workingDirectory.getChildFile (options.outputPath);
        }
        else
        {
            const auto expanded = expand (options.namePattern, inputs[i], options, seed);
            if (expanded.problem.isNotEmpty())
                return expanded.problem;
            output = workingDirectory.getChildFile (options.outputFolder)
                         .getChildFile (expanded.name + fileExtensionOf (formatOf (options)));
        }

        // outputs holds one entry for each earlier input, so the index found there also names the
        // input it clashes with.
        if (const int other = outputs.indexOf (output); other >= 0)
            return "both " + quoted (inputs[other]) + " and " + quoted (inputs[i]) + " would be rendered into "
                 + quoted (output) + "; give them different names or render them in separate calls";
        // Checked against all inputs, not just this one, because a later input could otherwise be
        // overwritten before its turn.
        if (inputs.contains (output))
            return "the render would replace its input " + quoted (output) + "; choose another --out or --out-dir";
        // Only names made from the pattern are checked for an existing file; a path spelled out
        // with --out counts as consent to replace it.
        if (options.outputPath.isEmpty() && ! options.overwrite && output.exists())
            return quoted (output) + " is there already; --overwrite replaces it, or --name \"{input}-{preset}\" (or "
                   "{settings}, {seed}) gives each render a name of its own";
        outputs.add (output);
    }
    return outputs;
}
} // namespace render
