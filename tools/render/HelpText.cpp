/*
 * Assembles the help as one string from fixed prose and values looked up when it is called. The
 * parameter rows come from the processor passed in and the preset rows from presetListing(), each
 * turned into an indented two-column table by a helper. Format names, default formats, the demo's
 * rate and length and the processor count are also inserted from their sources, so they follow
 * changes made there. The rest is literal text and has to be kept in step by hand.
 */
#include "HelpText.h"
#include "CommandLine.h"
#include "OutputFormat.h"
#include "Numbers.h"
#include "ParameterAssignment.h"
#include "PresetNames.h"
#include "ProcessorCount.h"

namespace render
{
namespace
{
// Makes one row per parameter: ID, accepted values, default. Parameters that are not
// RangedAudioParameters are skipped, since describeAcceptedValues is given that type.
// getDefaultValue() returns the normalised 0 to 1 value, which is also what getText() expects, so
// the default appears as the parameter's own text and not as a raw fraction. Padding fills an ID
// up to 16 characters but never cuts it, so a longer ID pushes its row's second column to the
// right.
juce::String parameterList (juce::AudioProcessor& processor)
{
    juce::String list;
    for (auto* p : processor.getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
            list << "  " << parameter->getParameterID().paddedRight (' ', 16) << " "
                 << describeAcceptedValues (*parameter) << "; default "
                 << parameter->getText (parameter->getDefaultValue(), 0) << "\n";
    return list;
}
// Reshapes the tab-separated preset listing into the same indented columns as the parameters. The
// split is at the first tab, so later tabs would stay in the description, and a line without one
// would show as a name with nothing after it. trimEnd() removes the closing line break, which
// would otherwise produce an empty row at the end of the table.
juce::String presetLines()
{
    juce::String lines;
    for (const auto& line : juce::StringArray::fromLines (presetListing().trimEnd()))
        lines << "  " << line.upToFirstOccurrenceOf ("\t", false, false).paddedRight (' ', 16) << " "
              << line.fromFirstOccurrenceOf ("\t", false, false) << "\n";
    return lines;
}
} // namespace

// Needs a processor whose parameters already exist, because their rows are read from it during the
// call. It only reads them and changes no setting. The text can differ between machines, since the
// --jobs entry shows the processor count found at run time.
juce::String helpText (juce::AudioProcessor& processor)
{
    juce::String text;
    // Several numbers below are typed out and repeat values held elsewhere: the seed range and the
    // 275 to 1100 pixel width match seedLimits and screenshotWidthLimits in CommandLine.cpp, while
    // the block size of 512, the tail of 2 seconds and the {input} pattern match the defaults in
    // RenderOptions. Change both places together. The instruction set names are literal here and
    // in readOption's message as well. Inserted numbers go through formatNumber, so 48000.0 prints
    // as 48000 and 8.0 as 8.
    text << "drissel-render: runs audio through Drissel's own processing and writes the result.\n"
         << "\n"
         << "Usage:\n"
         << "  drissel-render INPUT --out OUTPUT.wav [options]\n"
         << "  drissel-render INPUT... --out-dir FOLDER [options]\n"
         << "  drissel-render --demo --out OUTPUT.wav [options]\n"
         << "\n"
         << "INPUT is a WAV, AIFF, FLAC or Ogg Vorbis file, mono (played on both sides) or stereo; it\n"
         << "renders at its own sample rate into a stereo file. Several inputs are rendered with the same\n"
         << "settings, each by an instance of its own, as many at once as --jobs says.\n"
         << "\n"
         << "Options:\n"
         << "  --demo               render a phrase made in code instead of a file\n"
         << "  --out FILE           where the result goes (the folder is created if needed)\n"
         << "  --out-dir FOLDER     where the results go, each named after its input; a file already\n"
         << "                       there is never replaced without --overwrite\n"
         << "  --name PATTERN       the names in --out-dir (default {input}), from the fields {input},\n"
         << "                       {preset}, {state}, {settings} (the --set values) and {seed}:\n"
         << "                       --name \"{input}-{preset}\" keeps two presets' renders apart\n"
         << "  --overwrite          let --out-dir replace files that are already there\n"
         << "  --jobs N             renders at once (default: the processors this process may run on,\n"
         << "                       here " << usableProcessorCount() << ")\n"
         << "  --format NAME        one of " << listOfFormatNames() << "\n"
         << "                       (default " << nameOf (defaultOutputFormat) << ", or " << nameOf (defaultFlacFormat)
         << " when --out names a .flac file). Float keeps\n"
         << "                       every peak above full scale (feedback, many grains and the reverb can\n"
         << "                       pass 0 dBFS) and adds no rounding, so the level can still be set\n"
         << "                       afterwards; the other formats clip there, and the summary says so.\n"
         << "  --preset NAME        start from a factory preset (any letter case; see Presets below);\n"
         << "                       --state, --set and --at apply on top of it\n"
         << "  --list-presets       print the presets, one a line: name, a tab, description\n"
         << "  --set \"Name=value\"   set a parameter before the render starts (repeatable)\n"
         << "  --at SECONDS \"Name=value\"\n"
         << "                       change a parameter when the render reaches that time (repeatable)\n"
         << "  --state FILE         start from a state saved by the plug-in: the bytes a host stores, or\n"
         << "                       the XML inside them; --set and --at apply on top of it\n"
         << "  --save-state FILE    after the render, write the plug-in's state (with the frozen second\n"
         << "                       of audio when Freeze is on) as a host stores it, or as XML for *.xml\n"
         << "  --seed N             the random choices of the grains, 0 to 2147483647; the same seed,\n"
         << "                       input and settings give the same output, bit for bit\n"
         << "  --block N            samples per processing block (default 512)\n"
         << "  --tail SECONDS       silence fed after the input so grains and reverb ring out (default 2)\n"
         << "  --rate HZ            sample rate of the demo (default " << formatNumber (defaultDemoRate) << ")\n"
         << "  --seconds S          render only the first S seconds of the input (the demo lasts "
         << formatNumber (defaultDemoSeconds) << ")\n"
         << "  --instruction-set portable|avx2|avx512\n"
         << "                       the copy of the engine's hot loops to run, one this processor runs\n"
         << "                       (default: its best); the copies give the same samples to the bit,\n"
         << "                       the resampler's but for rounding\n"
         << "  --screenshot FILE.png\n"
         << "                       after the render, draw the plug-in window with its grains into a PNG\n"
         << "  --size WIDTH         the screenshot's width, 275 to 1100 pixels (the height follows);\n"
         << "                       the window's stored width otherwise (550 unless a state says)\n"
         << "  --help               this text\n"
         << "\n"
         << "Values are given in the parameter's own units or texts. Letter case does not matter.\n"
         << "Switches take on/off, true/false or 1/0; choices take their text or their index. A trailing\n"
         << "% on a parameter that runs from 0 to 1 means percent: Feedback=35% is Feedback=0.35.\n"
         << "Pitch takes a step in semitones of the Pitch Mode the render has at that point (Pitch=+7,\n"
         << "Pitch=-12st), snapped to the mode's nearest step with a note when it has no such step; a\n"
         << "bare number from -1 to 1 is the knob's position from its lowest step to its highest.\n"
         << "\n"
         << "Random without --seed: where in the recorded second each grain starts and how long it is,\n"
         << "where it sits in the stereo field, which grains are renewed or let go, and the steps that\n"
         << "the \"Pitch Rand\" share of the grains takes. Each call then draws a seed of its own and\n"
         << "prints it in the summary, so any render can be made again. A --state saved by the plug-in\n"
         << "keeps its instance's seed, which the render takes unless --seed is given.\n"
         << "\n"
         << "Progress shows on a terminal. A summary line per output always follows: length, rate,\n"
         << "format, peak and RMS level, whether it clipped, and the seed.\n"
         << "\n"
         << "Parameters:\n"
         << parameterList (processor)
         << "\n"
         << "Presets:\n"
         << presetLines()
         << "\n"
         << "Examples:\n"
         << "  drissel-render --demo --out demo.wav\n"
         << "  drissel-render voice.wav --out voice-grains.wav --set \"Size=500\" --set \"Pitch Mode=fifths\" \\\n"
         << "      --save-state fifths.state\n"
         << "  drissel-render voice.wav --out shimmer.wav --preset shimmer --set Mix=60%\n"
         << "  drissel-render loop.flac --out frozen.wav --set Mix=100% --at 2.0 Freeze=on --tail 6\n"
         << "  drissel-render drums/*.wav --out-dir grains --state fifths.state --seed 7 --format wav24\n"
         << "\n"
         << "Exit status: 0 done, 1 a file could not be read or written, 2 bad arguments (the highest of\n"
         << "all inputs; the other inputs are still rendered).\n";
    return text;
}
} // namespace render
