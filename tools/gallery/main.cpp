// drissel-gallery: renders the editor's controls in their states into PNG files, for a person
// to look at. Usage: drissel-gallery [output folder]; by default a folder "gallery" beside the
// program.

#include "ContactSheet.h"
#include "Scenes.h"

#include <functional>
#include <iostream>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;

    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                       .getSiblingFile ("gallery");

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    DRProcessor processor;
    const struct { const char* name; int columns; float scale; std::function<void (ContactSheet&)> fill; } pages[] = {
        { "resources", 4, 1.0f, [] (ContactSheet& s) { addResourceScenes (s); } },
        { "knobs", 4, 2.0f, [&] (ContactSheet& s) { addKnobScenes (s, processor); } },
        { "pitch", 4, 2.0f, [&] (ContactSheet& s) { addPitchAreaScenes (s, processor); } },
        { "mode-menu", 3, 1.0f, [&] (ContactSheet& s) { addModeMenuScenes (s, processor); } },
    };

    for (const auto& page : pages)
    {
        ContactSheet sheet (page.columns, page.scale);
        page.fill (sheet);
        const auto file = folder.getChildFile (juce::String (page.name) + ".png");

        if (! sheet.writeTo (file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
