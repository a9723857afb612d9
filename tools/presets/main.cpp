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

#include "shell/DRPresetBank.h"

#include <cstdio>
#include <iostream>

namespace
{
constexpr double phraseSeconds = 8.0, tailSeconds = 2.0;
constexpr float defaultMix = 0.2f;
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::File sheetFile;
    juce::int64 seed = 1;
    std::optional<int> only;
    juce::StringArray settings;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (argv[i]);
        if (argument == "--sheet" && i + 1 < argc)
            sheetFile = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (argument == "--seed" && i + 1 < argc)
            seed = juce::String (argv[++i]).getLargeIntValue();
        else if (argument == "--only" && i + 1 < argc && (only = render::presetNamed (argv[i + 1])))
            ++i;
        else if (argument == "--set" && i + 1 < argc)
            settings.add (argv[++i]);
        else
        {
            std::cerr << "usage: drissel-presets [--sheet FILE.png] [--seed N] [--only NAME] [--set \"Name=value\"]...\n";
            return 2;
        }
    }

    SpectrogramSheet sheet (4, 300, 150);
    double defaultLufs = 0.0;
    std::printf ("%-12s %9s %6s %12s %6s %10s %13s\n", "preset", "LUFS", "vs 0", "LUFS Mix 20%", "vs 0", "peak dBFS", "centroid Hz");

    for (int i = 0; i < numPresets; ++i)
    {
        if (only && i != 0 && i != *only)
            continue;
        const auto changes = i == 0 ? juce::StringArray() : settings;
        const auto own = renderPreset (i, std::nullopt, changes, phraseSeconds, tailSeconds, seed);
        const auto atDefaultMix = renderPreset (i, defaultMix, changes, phraseSeconds, tailSeconds, seed);
        if (i == 0)
            defaultLufs = own.integratedLufs;

        std::printf ("%-12s %9.1f %+6.1f %12.1f %+6.1f %10.1f %13.0f\n", presetBank[i].name, own.integratedLufs,
                     own.integratedLufs - defaultLufs, atDefaultMix.integratedLufs, atDefaultMix.integratedLufs - defaultLufs,
                     (double) own.peakDecibels, own.spectralCentroidHz);
        std::fflush (stdout);

        if (sheetFile != juce::File())
            sheet.add (presetBank[i].name, own.output, own.sampleRate);
    }

    if (sheetFile != juce::File())
    {
        juce::FileOutputStream stream (sheetFile);
        juce::PNGImageFormat png;
        if (! stream.openedOk() || ! (stream.setPosition (0) && stream.truncate().wasOk()) || ! png.writeImageToStream (sheet.draw(), stream))
        {
            std::cerr << "cannot write " << sheetFile.getFullPathName() << "\n";
            return 1;
        }
        std::cout << "wrote " << sheetFile.getFullPathName() << "\n";
    }
    return 0;
}
