/*
 * Turns the argument list into either a RenderOptions or one message about the first problem
 * found. parseCommandLine walks the arguments from left to right: readOption matches a dashed
 * argument and pulls its values through the Reader, which holds the position and the error text,
 * while other arguments become input paths. The walk stops at the first option that fails. Only
 * after it do checkInputs and checkOutputs compare options with one another, so those rules hold
 * whatever order the options came in.
 */
#include "CommandLine.h"
#include "Numbers.h"
#include "PresetNames.h"

namespace render
{
namespace
{
// Both ends are inclusive: a reader rejects a value only below minimum or above maximum. Doubles
// serve whole and fractional options alike, since every whole bound used here is exact in a
// double.
struct Limits
{
    double minimum, maximum;
};

constexpr Limits blockLimits { 1, 65536 };
constexpr Limits tailLimits { 0, 600 };
constexpr Limits rateLimits { 8000, 768000 };
constexpr Limits lengthLimits { 0.001, 24 * 3600 };
constexpr Limits timeLimits { 0, 24 * 3600 };
constexpr Limits seedLimits { 0, 2147483647 };
constexpr Limits jobLimits { 1, 1024 };
constexpr Limits screenshotWidthLimits { 275, 1100 }; // the editor's own limits

// Builds the shared start of a range message, such as "--jobs takes a whole number from 1 to
// 1024"; the caller appends the rejected text.
juce::String describe (const juce::String& option, Limits limits, bool wholeNumber)
{
    return option + " takes " + (wholeNumber ? "a whole number" : "a number") + " from "
         + formatNumber (limits.minimum) + " to " + formatNumber (limits.maximum);
}

// Walks the arguments once; every reader consumes what it needs and reports what went wrong.
class Reader
{
public:
    explicit Reader (const juce::StringArray& a) : arguments (a) {}

    bool atEnd() const { return position >= arguments.size(); }
    // Does no check of its own, so callers test atEnd() first.
    juce::String next() { return arguments[position++]; }

    // Takes the next argument as it stands, even one that begins with a dash: in "--out -x.wav"
    // the path is "-x.wav". Only the end of the list counts as a missing value.
    std::optional<juce::String> valueOf (const juce::String& option)
    {
        if (atEnd())
        {
            error = option + " needs a value";
            return std::nullopt;
        }
        return next();
    }

    // Text that is no number and a number out of range give the same message, which quotes what
    // was typed. NaN needs no test here, because parseStrictNumber lets only finite values
    // through.
    std::optional<double> numberOf (const juce::String& option, Limits limits)
    {
        const auto text = valueOf (option);
        if (! text)
            return std::nullopt;

        const auto value = parseStrictNumber (*text);
        if (! value || *value < limits.minimum || *value > limits.maximum)
        {
            error = describe (option, limits, false) + ", not \"" + *text + "\"";
            return std::nullopt;
        }
        return value;
    }

    // "512.0" passes as 512, while "2.5" is refused. A value too large for int comes back empty
    // from parseStrictInteger and so ends in the range message too.
    std::optional<int> wholeNumberOf (const juce::String& option, Limits limits)
    {
        const auto text = valueOf (option);
        if (! text)
            return std::nullopt;

        const auto value = parseStrictInteger (*text);
        if (! value || *value < limits.minimum || *value > limits.maximum)
        {
            error = describe (option, limits, true) + ", not \"" + *text + "\"";
            return std::nullopt;
        }
        return value;
    }

    // Stays empty until something fails; the --instruction-set branch relies on that to tell
    // success from failure.
    juce::String error;

private:
    // Held by reference, so the array must outlive the reader.
    const juce::StringArray& arguments;
    int position = 0;
};

// Leaves the destination untouched when there is no value, and passes on whether there was one. T
// is deduced from both arguments, so it fits plain fields; optional fields are assigned directly
// or through a local.
template <typename T>
bool store (std::optional<T> value, T& destination)
{
    if (value)
        destination = *value;
    return value.has_value();
}

// Reads one option into the options; false when it failed (the reader holds why).
bool readOption (const juce::String& option, Reader& reader, RenderOptions& options)
{
    if (option == "--help" || option == "-h")
    {
        options.showHelp = true;
        return true;
    }
    if (option == "--list-presets")
    {
        options.listPresets = true;
        return true;
    }
    if (option == "--preset")
    {
        const auto name = reader.valueOf (option);
        if (! name)
            return false;
        options.preset = presetNamed (*name);
        if (! options.preset)
            reader.error = "--preset takes one of " + listOfPresetNames() + ", not \"" + *name + "\"";
        return options.preset.has_value();
    }
    if (option == "--demo")
    {
        options.demo = true;
        return true;
    }
    if (option == "--out" || option == "-o")
        return store (reader.valueOf (option), options.outputPath);
    if (option == "--out-dir")
        return store (reader.valueOf (option), options.outputFolder);
    if (option == "--name")
        return store (reader.valueOf (option), options.namePattern);
    if (option == "--overwrite")
    {
        options.overwrite = true;
        return true;
    }
    if (option == "--jobs" || option == "-j")
    {
        options.jobs = reader.wholeNumberOf (option, jobLimits);
        return options.jobs.has_value();
    }
    if (option == "--format")
    {
        const auto name = reader.valueOf (option);
        if (! name)
            return false;
        options.format = formatNamed (*name);
        if (! options.format)
            reader.error = "--format takes one of " + listOfFormatNames() + ", not \"" + *name + "\"";
        return options.format.has_value();
    }
    if (option == "--state")
        return store (reader.valueOf (option), options.statePath);
    if (option == "--save-state")
        return store (reader.valueOf (option), options.saveStatePath);
    if (option == "--seed")
    {
        // The seed is read as an int and then widened, because the field is an optional 64-bit
        // integer that store() cannot deduce together with an optional int.
        int seed = 0;
        if (! store (reader.wholeNumberOf (option, seedLimits), seed))
            return false;
        options.seed = seed;
        return true;
    }
    if (option == "--screenshot")
        return store (reader.valueOf (option), options.screenshotPath);
    if (option == "--size")
    {
        options.screenshotWidth = reader.wholeNumberOf (option, screenshotWidthLimits);
        return options.screenshotWidth.has_value();
    }
    if (option == "--set")
    {
        juce::String assignment;
        if (! store (reader.valueOf (option), assignment))
            return false;
        options.assignments.add (assignment);
        return true;
    }
    if (option == "--at")
    {
        // Takes two arguments, the time first; || keeps that order and skips the second read when
        // the first failed. The time is worked into the option's name, so "--at 2.0" at the end of
        // the line reports "--at 2 needs a value". Entries are kept in the order given, not sorted
        // by time.
        TimedText timed;
        if (! store (reader.numberOf (option, timeLimits), timed.seconds)
            || ! store (reader.valueOf (option + " " + formatNumber (timed.seconds)), timed.assignment))
            return false;
        options.timedAssignments.push_back (timed);
        return true;
    }
    if (option == "--block")
        return store (reader.wholeNumberOf (option, blockLimits), options.blockSize);
    if (option == "--tail")
        return store (reader.numberOf (option, tailLimits), options.tailSeconds);
    if (option == "--rate")
    {
        options.sampleRate = reader.numberOf (option, rateLimits);
        return options.sampleRate.has_value();
    }
    if (option == "--seconds")
    {
        options.lengthLimit = reader.numberOf (option, lengthLimits);
        return options.lengthLimit.has_value();
    }
    if (option == "--instruction-set")
    {
        const auto name = reader.valueOf (option);
        if (! name)
            return false;
        options.instructionSet = instructionSetNamed (name->toStdString());
        if (! options.instructionSet)
            reader.error = option + " takes portable, avx2 or avx512, not \"" + *name + "\"";
        else if (! processorRuns (*options.instructionSet))
            reader.error = "this processor does not run \"" + *name + "\"";
        // The field is filled even when the processor cannot run that set, so has_value() would
        // not do as the result; the error text decides.
        return reader.error.isEmpty();
    }

    reader.error = "unknown option \"" + option + "\"";
    return false;
}

bool namesAudioFile (const juce::String& path) { return path.endsWithIgnoreCase (".wav") || path.endsWithIgnoreCase (".flac"); }

std::optional<juce::String> checkInputs (const RenderOptions& options)
{
    if (options.demo && ! options.inputPaths.isEmpty())
        return "give either input files or --demo, not both";
    if (! options.demo && options.inputPaths.isEmpty())
        return "no input: give an audio file (WAV, AIFF, FLAC or Ogg Vorbis) or --demo";
    // sampleRate is an optional without a default, so its presence alone shows that --rate was
    // given.
    if (! options.demo && options.sampleRate)
        return "--rate applies to --demo only; a file renders at its own sample rate";
    return std::nullopt;
}

// The order matters: once the first three checks have passed, exactly one of outputPath and
// outputFolder is set, and with several inputs it is the folder. The later checks build on that.
std::optional<juce::String> checkOutputs (const RenderOptions& options)
{
    const bool several = options.inputPaths.size() > 1;

    if (options.outputPath.isNotEmpty() && options.outputFolder.isNotEmpty())
        return "give --out FILE or --out-dir FOLDER, not both";
    if (several && options.outputPath.isNotEmpty())
        return "several inputs need --out-dir FOLDER, not --out";
    if (options.outputPath.isEmpty() && options.outputFolder.isEmpty())
        return "no output: give --out FILE.wav or --out-dir FOLDER";

    if (options.outputPath.isNotEmpty())
    {
        if (! namesAudioFile (options.outputPath))
            return "--out must name a .wav or .flac file, not \"" + options.outputPath + "\"";
        // Without --format the format follows the name, so this catches a format asked for that
        // disagrees with the name, such as a WAV format with a .flac file.
        if (const auto extension = fileExtensionOf (formatOf (options)); ! options.outputPath.endsWithIgnoreCase (extension))
            return "--format " + nameOf (formatOf (options)) + " writes " + extension + " files, so --out must name one, not \""
                 + options.outputPath + "\"";
    }

    // Compares with a default-constructed RenderOptions, so the default pattern is written in one
    // place. Giving --name with exactly that pattern counts as not giving it.
    if (options.outputPath.isNotEmpty() && options.namePattern != RenderOptions().namePattern)
        return "--name names the files in --out-dir; with --out the file is named already";

    if (several && options.screenshotPath.isNotEmpty())
        return "--screenshot draws the window of one render; give one input";
    if (options.screenshotWidth && options.screenshotPath.isEmpty())
        return "--size sets the width of the --screenshot, which is not asked for";
    if (several && options.saveStatePath.isNotEmpty())
        return "--save-state writes the state of one render; give one input";
    if (options.screenshotPath.isNotEmpty() && ! options.screenshotPath.endsWithIgnoreCase (".png"))
        return "the screenshot is written as PNG, so --screenshot must name a .png file, not \"" + options.screenshotPath + "\"";
    return std::nullopt;
}
} // namespace

// An explicit --format wins over the name. With --out-dir the output path is empty, so the choice
// falls to defaultOutputFormat.
OutputFormat formatOf (const RenderOptions& options)
{
    if (options.format)
        return *options.format;
    return options.outputPath.endsWithIgnoreCase (".flac") ? defaultFlacFormat : defaultOutputFormat;
}

std::variant<RenderOptions, juce::String> parseCommandLine (const juce::StringArray& arguments)
{
    RenderOptions options;
    Reader reader (arguments);

    while (! reader.atEnd())
    {
        const auto argument = reader.next();

        // A lone "-" is too short to be an option and is taken as an input path.
        if (argument.startsWith ("-") && argument.length() > 1)
        {
            if (! readOption (argument, reader, options))
                return reader.error;
        }
        else
        {
            options.inputPaths.add (argument);
        }
    }

    // Comes before the cross-checks, so "--help" alone is not refused for lacking an input and an
    // output. A malformed option anywhere on the line still fails first, because the whole line
    // has been read by now.
    if (options.showHelp || options.listPresets)
        return options;
    if (const auto problem = checkInputs (options))
        return *problem;
    if (const auto problem = checkOutputs (options))
        return *problem;
    return options;
}
} // namespace render
