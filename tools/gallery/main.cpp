// drissel-gallery: renders the editor's controls in their states into PNG files, for a person
// to look at.

#include "ContactSheet.h"
#include "Scenes.h"
#include "ToolArguments.h"

#include <functional>
#include <iostream>

namespace
{
const toolargs::Program program {
    "drissel-gallery",
    "usage: drissel-gallery [FOLDER]\n"
    "Draws every control of the Drissel editor in its states into four PNG contact sheets\n"
    "(resources, knobs, pitch, mode-menu) in FOLDER, which is created if needed. Without FOLDER\n"
    "they go into a folder \"gallery\" beside the program.\n"
};

// Returns the program's exit code. The first failure ends the run with 1, and sheets written
// before it stay in the folder.
int drawGallery (const juce::File& folder)
{
    if (! folder.createDirectory())
    {
        std::cerr << "drissel-gallery: cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // One processor serves all pages, so a page starts from the parameter values the earlier ones
    // left. The knobs page, for instance, leaves size at 1000 ms, and the pitch page leaves the
    // direction at 2. Reordering the pages can therefore change the pictures.
    DRProcessor processor;
    const struct { const char* name; int columns; float scale; std::function<void (ContactSheet&)> fill; } pages[] = {
        { "resources", 4, 1.0f, [] (ContactSheet& s) { addResourceScenes (s); } },
        { "knobs", 4, 2.0f, [&] (ContactSheet& s) { addKnobScenes (s, processor); } },
        { "pitch", 4, 2.0f, [&] (ContactSheet& s) { addPitchAreaScenes (s, processor); } },
        { "mode-menu", 3, 1.0f, [&] (ContactSheet& s) { addModeMenuScenes (s, processor); } },
    };

    for (const auto& page : pages)
    {
        // At scale 2 a knob of 133 by 100 takes 266 by 200 pixels on the sheet.
        ContactSheet sheet (page.columns, page.scale);
        page.fill (sheet);
        const auto file = folder.getChildFile (juce::String (page.name) + ".png");

        if (! sheet.writeTo (file))
        {
            std::cerr << "drissel-gallery: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("gallery");
        // getChildFile() resolves a relative path against the working directory and takes an
        // absolute one as it is.
        if (const auto path = arguments.optionalPath())
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path->c_str()));

        // Has to outlive the processor and the components, which drawGallery() both creates and
        // destroys.
        juce::ScopedJuceInitialiser_GUI gui;
        return drawGallery (folder);
    });
}
