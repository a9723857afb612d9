// The Standalone program: the framework's plug-in window and audio set-up, with an entry point
// of its own that answers --help, says so when there is no display to open a window on (the
// framework crashed there), and proposes a file name for the saved state.

#include <juce_audio_plugin_client/utility/juce_IncludeModuleHeaders.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <iostream>

namespace
{
const char* const helpText =
    "usage: Drissel [--help]\n"
    "Drissel, a granular effect, as a program of its own: it records the last second of its\n"
    "audio input and plays up to 64 looping grains from it, through its window's controls.\n"
    "The window's Options menu chooses the audio device (ALSA, or JACK where a JACK or PipeWire\n"
    "server runs, so that other programs connect to its ports), saves the settings to a\n"
    "*.state file and loads one; the settings and device stay for the next start.\n"
    "It needs a display. Without one, drissel-render plays files through the same effect.\n"
    "  --help   this text\n";

// Tests for a display by connecting to the one DISPLAY names and closing the connection at once;
// the framework makes its own later.
bool displayOpens()
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay (display);
    return true;
}

// Owns the settings file and the window. The framework calls initialise once its message system is
// up; a request to quit goes through systemRequestedQuit, which saves the plug-in's state, and
// ends in shutdown, which drops the window and writes the settings.
class DRStandaloneApp final : public juce::JUCEApplication
{
public:
    DRStandaloneApp()
    {
        // The storage parameters must be set before initialise asks for the user settings, which
        // have no file to live in until then.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.folderName = "~/.config";
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    // Each start runs as a separate program, so there is no running instance to notify.
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        // The pointer belongs to properties and stays valid as long as that member does.
        auto* settings = properties.getUserSettings();
        // The save dialog proposes the last file used; before there is one, it proposed the
        // documents folder itself, and saved a file of that name without an extension.
        if (juce::File (settings->getValue ("lastStateFile")) == juce::File())
        {
            // The home directory stands in where the documents folder does not exist, so that the
            // proposed path lies in a real folder.
            auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
            if (! folder.isDirectory())
                folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
            settings->setValue ("lastStateFile", folder.getChildFile (getApplicationName() + ".state").getFullPathName());
        }

        // The false leaves ownership of the settings with properties; passing true would have them
        // deleted twice.
        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings, false);
        window->setVisible (true);
    }

    void shutdown() override
    {
        // The window goes first, because it still uses the settings; whatever it stores in them
        // while closing is then included in the save below.
        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        // Saving needs the window's plug-in holder, so it happens here, before quit leads to
        // shutdown. With a dialog open this method runs again, and the state is saved again.
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // A dialog still open gets the chance to close first.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::Timer::callAfterDelay (100, [] {
                // The application is looked up anew when the timer fires, since it may be gone by
                // then. The call repeats every 100 ms until no modal component is left to cancel.
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        else
            quit();
    }

private:
    // Declared before the window, so it is destroyed after it even if shutdown did not run.
    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace

juce::JUCEApplicationBase* juce_CreateApplication();
// The framework calls this once from its main and takes ownership of the new object.
juce::JUCEApplicationBase* juce_CreateApplication() { return new DRStandaloneApp(); }

int main (int argc, char* argv[])
{
    bool help = false;
    // The option counts at any position, and "-h" works as well. Other arguments are not refused
    // here but passed on to the framework.
    for (int i = 1; i < argc; ++i)
        help = help || std::strcmp (argv[i], "--help") == 0 || std::strcmp (argv[i], "-h") == 0;

    // This check has to come before the framework starts, as its window set-up relies on a
    // display.
    if (! displayOpens())
    {
        const char* display = std::getenv ("DISPLAY");
        // An unset DISPLAY is a null pointer, which must not be made into a std::string, hence the
        // separate case; a set one is shown in quotes, so that an empty value can be seen.
        std::cerr << "Drissel: no display to open the window on (DISPLAY is "
                  << (display == nullptr ? std::string ("not set") : "\"" + std::string (display) + "\"")
                  << "). The plug-ins run in a host; drissel-render plays files without a window.\n";
        return 1;
    }

    if (help)
    {
        std::cout << helpText;
        return 0;
    }

    // The framework's main creates the application through this pointer, so it must be set before
    // the call.
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
