// drissel-vst3-presets: writes the factory bank as VST3 preset files, one "<name>.vstpreset" per
// preset, into a folder; the build runs it, and the install step copies the files to where VST3
// hosts look for the presets of Pellwick's Drissel.
//   drissel-vst3-presets FOLDER

#include "Vst3PresetFile.h"

#include "ToolArguments.h"

#include "shell/DRPresetBank.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
const toolargs::Program program {
    "drissel-vst3-presets",
    "usage: drissel-vst3-presets FOLDER\n"
    "Writes each factory preset as a VST3 preset file, FOLDER/<name>.vstpreset, as a host saves\n"
    "one after choosing the program in a fresh instance, less the instance's random seed. Other\n"
    ".vstpreset files in FOLDER are removed.\n"
    "  --help   this text\n"
};

int writePresets (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::cerr << program.name << ": cannot make the folder " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::StringArray written;
    for (int i = 0; i < numPresets; ++i)
    {
        const auto name = vst3presets::presetFileName (presetBank[i].name);
        const auto file = vst3presets::presetFile (vst3presets::factoryProgramState (i));
        if (! folder.getChildFile (name).replaceWithData (file.getData(), file.getSize()))
        {
            std::cerr << program.name << ": cannot write " << folder.getChildFile (name).getFullPathName() << "\n";
            return 1;
        }
        written.add (name);
    }

    // A preset renamed or dropped from the bank must not stay behind to be installed.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.vstpreset"))
        if (! written.contains (file.getFileName()))
            file.deleteFile();

    std::cout << "wrote " << written.size() << " presets into " << folder.getFullPathName() << "\n";
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments) {
        const auto folder = arguments.requiredPath ("the folder to write the presets into");
        return writePresets (juce::File::getCurrentWorkingDirectory().getChildFile (folder));
    });
}
