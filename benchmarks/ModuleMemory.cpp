// What one instance of the built plug-in costs in resident memory, seen from a host's process:
// the VST3 bundle loaded the way a host loads it, one instance created and connected, prepared
// for 48 kHz and 512-sample blocks, then two seconds of audio. Prints the growth of the
// process's resident set at each stage. Prints figures, asserts nothing.
//   drissel-module-memory <Drissel.vst3 bundle>

#include "AudioRender.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "ResidentMemory.h"
#include "ToolArguments.h"

#include <cstdio>

namespace
{
const toolargs::Program program {
    "drissel-module-memory",
    "usage: drissel-module-memory BUNDLE\n"
    "Loads the VST3 bundle BUNDLE (a Drissel.vst3 folder) as a host does, creates and prepares one\n"
    "instance for 48 kHz and 512-sample blocks, plays two seconds of audio, and prints how much the\n"
    "process's resident memory grew at each stage.\n"
};

int measure (const std::string& bundle)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Everything the host itself needs is in place before the first figure.
    const auto input = pluckedTones (sampleRate, (int) (2 * sampleRate), (int) (2 * sampleRate));
    StereoSignal output;
    for (auto& channel : output.channels)
        channel.reserve ((size_t) input.length());
    HostApplication host;

    const double start = residentMegabytes();
    PluginModule module (bundle);
    if (! module.isLoaded())
    {
        std::fprintf (stderr, "drissel-module-memory: %s\n", module.loadError().c_str());
        return 1;
    }
    const double loaded = residentMegabytes();

    double created = 0, prepared = 0, played = 0;
    {
        PluginInstance instance (module.getFactory(), host);
        if (! instance.setupError().empty())
        {
            std::fprintf (stderr, "drissel-module-memory: %s\n", instance.setupError().c_str());
            return 1;
        }
        created = residentMegabytes();

        const auto error = startProcessing (instance, sampleRate, blockSize);
        if (! error.empty())
        {
            std::fprintf (stderr, "drissel-module-memory: %s\n", error.c_str());
            return 1;
        }
        prepared = residentMegabytes();

        processBlocks (*instance.processor.get(), input, output, blockSize);
        played = residentMegabytes();
        instance.processor->setProcessing (false);
        instance.component->setActive (false);
    }

    std::printf ("resident memory one instance adds to a host's process (MB)\n");
    std::printf ("  module loaded                 %6.2f\n", loaded - start);
    std::printf ("  instance created              %6.2f\n", created - loaded);
    std::printf ("  prepared (48 kHz, 512)        %6.2f\n", prepared - created);
    std::printf ("  module + instance, prepared   %6.2f\n", prepared - start);
    std::printf ("  after 2 s of audio            %6.2f\n", played - start);
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    return toolargs::run (program, argc, argv, [] (toolargs::ArgumentList& arguments)
    {
        return measure (arguments.requiredPath ("the Drissel.vst3 bundle to load"));
    });
}
