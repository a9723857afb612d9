// drissel-presets: the demo phrase through every factory preset, for designing and checking the
// bank by its numbers. Prints one line per preset: integrated loudness at the preset's own Mix
// and with Mix at its default, each against "Default"; the output's peak; where the spectrum's
// weight lies. With --sheet FILE.png it also draws their spectrograms side by side.
// --only NAME measures one preset (and "Default" to compare with); --set "Name=value" changes
// what is rendered, for trying a change before it goes into the bank.
//   drissel-presets [--sheet FILE.png] [--seed N] [--only NAME] [--set "Name=value"]...

#include "PresetRender.h"
#include "SpectrogramSheet.h"

#include "PresetNames.h"
#include "ParameterAssignment.h"
#include "ToolArguments.h"

#include "shell/DRPresetBank.h"
#include "shell/DRProcessor.h"

#include <cstdio>
#include <iostream>

namespace
{
constexpr double phraseSeconds = 8.0, tailSeconds = 2.0;
constexpr float defaultMix = 0.2f;

const toolargs::Program program {
    "drissel-presets",
    "usage: drissel-presets [--sheet FILE.png] [--seed N] [--only NAME] [--set \"Name=value\"]...\n"
    "Renders the demo phrase through every factory preset and prints one line each: integrated\n"
    "loudness at the preset's own Mix and at Mix 20%, each against \"Default\", the peak and the\n"
    "spectral centroid.\n"
    "  --sheet FILE.png     also draw the presets' spectrograms side by side into FILE.png\n"
    "  --seed N             the grains' random choices, 0 to 2147483647 (default 1)\n"
    "  --only NAME          measure this preset (and \"Default\" to compare with); any letter case\n"
    "  --set \"Name=value\"   change a parameter on top of each preset but \"Default\", as\n"
    "                       drissel-render --set does (repeatable)\n"
    "  --help               this text\n"
};

struct Options
{
    juce::File sheetFile;
    juce::int64 seed = 1;
    std::optional<int> only;
    juce::StringArray settings;
};

Options readOptions (toolargs::ArgumentList& arguments)
{
    Options options;
    while (! arguments.atEnd())
    {
        const auto argument = arguments.next();
        if (argument == "--sheet")
            options.sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (arguments.valueOf (argument));
        else if (argument == "--seed")
            options.seed = arguments.wholeNumberOf (argument, 0, 2147483647);
        else if (argument == "--only")
        {
            const auto name = arguments.valueOf (argument);
            options.only = render::presetNamed (name);
            if (! options.only)
                throw toolargs::BadArguments ("--only takes one of " + render::listOfPresetNames().toStdString()
                                              + ", not \"" + name + "\"");
        }
        else if (argument == "--set")
            options.settings.add (arguments.valueOf (argument));
        else
            toolargs::rejectArgument (argument);
    }

    // Every setting is read once here, so that a bad one is said once and nothing is rendered.
    DRProcessor processor;
    for (const auto& setting : options.settings)
    {
        const auto parsed = render::parseAssignment (processor, setting);
        if (const auto* why = std::get_if<juce::String> (&parsed))
            throw toolargs::BadArguments (why->toStdString());
    }
    return options;
}

// Whether the sheet can be written, asked before minutes of rendering rather than after.
std::optional<juce::String> sheetProblem (const juce::File& sheetFile)
{
    if (sheetFile == juce::File())
        return std::nullopt;
    if (! sheetFile.getParentDirectory().createDirectory() || ! sheetFile.hasWriteAccess() || sheetFile.isDirectory())
        return "cannot write " + sheetFile.getFullPathName();
    return std::nullopt;
}

int measure (const Options& options)
{
    if (const auto problem = sheetProblem (options.sheetFile))
    {
        std::cerr << program.name << ": " << *problem << "\n";
        return 1;
    }

    SpectrogramSheet sheet (4, 300, 150);
    double defaultLufs = 0.0;
    std::printf ("%-12s %9s %6s %12s %6s %10s %13s\n", "preset", "LUFS", "vs 0", "LUFS Mix 20%", "vs 0", "peak dBFS", "centroid Hz");

    for (int i = 0; i < numPresets; ++i)
    {
        if (options.only && i != 0 && i != *options.only)
            continue;
        const auto changes = i == 0 ? juce::StringArray() : options.settings;
        const auto own = renderPreset (i, std::nullopt, changes, phraseSeconds, tailSeconds, options.seed);
        const auto atDefaultMix = renderPreset (i, defaultMix, changes, phraseSeconds, tailSeconds, options.seed);
        if (i == 0)
            defaultLufs = own.integratedLufs;

        std::printf ("%-12s %9.1f %+6.1f %12.1f %+6.1f %10.1f %13.0f\n", presetBank[i].name, own.integratedLufs,
                     own.integratedLufs - defaultLufs, atDefaultMix.integratedLufs, atDefaultMix.integratedLufs - defaultLufs,
                     (double) own.peakDecibels, own.spectralCentroidHz);
        std::fflush (stdout);

        if (options.sheetFile != juce::File())
            sheet.add (presetBank[i].name, own.output, own.sampleRate);
    }

    if (options.sheetFile != juce::File())
    {
        juce::FileOutputStream stream (options.sheetFile);
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! (stream.setPosition (0) && stream.truncate().wasOk()) || ! png.writeImageToStream (sheet.draw(), stream))
        {
            std::cerr << program.name << ": cannot write " << options.sheetFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "wrote " << options.sheetFile.getFullPathName() << "\n";
    }
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments) { return measure (readOptions (arguments)); });
}
