// The factory presets as VST3 preset files, as a host lists and loads them from the preset
// folder: one "<name>.vstpreset" per program, for this processor's class, whose component state
// is exactly what the component saves after the program is chosen in a fresh instance, less
// the instance's seed. Loaded into another fresh instance, it sets every parameter and the
// program as choosing the program does, and leaves that instance its own seed.
#include "Checks.h"
#include "ClassIds.h"
#include "HostParameters.h"
#include "PluginInstance.h"
#include "PresetFile.h"

#include "shell/DRPresetBank.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The class ID as preset files write it, the same on every platform: the four words in hex.
std::string presetClassId()
{
    char text[33];
    std::snprintf (text, sizeof (text), "%08X%08X%08X%08X", 0xABCDEF01u, 0x9182FAEBu, (unsigned) fourCharCode ("Pwck"),
                   (unsigned) fourCharCode ("Drsl"));
    return text;
}

// The saved state less its seed attribute, and the seed: the state is "VC2!", the document's
// length, the document, a zero byte and the wrapper's trailer.
struct Unseeded
{
    std::vector<char> state;
    std::string seed;
};

Unseeded withoutSeed (std::vector<char> state)
{
    if (state.size() < 8 || std::memcmp (state.data(), "VC2!", 4) != 0)
        return { state, "" };
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= (uint32_t) (unsigned char) state[4 + (size_t) i] << (8 * i);
    if (length > state.size() - 8)
        return { state, "" };

    const std::string document (state.data() + 8, length);
    const std::string attribute = " seed=\"";
    const auto start = document.find (attribute);
    if (start == std::string::npos)
        return { state, "" };
    const auto end = document.find ('"', start + attribute.size());
    if (end == std::string::npos)
        return { state, "" };

    const auto seed = document.substr (start + attribute.size(), end - start - attribute.size());
    const auto removed = end + 1 - start;
    state.erase (state.begin() + 8 + (long) start, state.begin() + 8 + (long) end + 1);
    length -= (uint32_t) removed;
    for (int i = 0; i < 4; ++i)
        state[4 + (size_t) i] = (char) (length >> (8 * i));
    return { state, seed };
}

std::vector<char> savedState (PluginInstance& instance)
{
    MemoryStream stream;
    instance.component->getState (&stream);
    return stream.data();
}

void load (MemoryStream& stream, const std::vector<char>& bytes)
{
    stream.write (const_cast<char*> (bytes.data()), (int32) bytes.size(), nullptr);
}

std::vector<ParamValue> values (IEditController& controller)
{
    std::vector<ParamValue> all;
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        all.push_back (controller.getParamNormalized (info.id));
    }
    return all;
}
} // namespace

CheckOutcome checkPresetFiles (CheckContext& context)
{
    auto& report = context.report;
    if (context.presetFolder.empty())
    {
        report.note ("no preset folder given");
        return CheckOutcome::skipped;
    }

    for (int preset = 0; preset < numPresets; ++preset)
    {
        const std::string name = presetBank[preset].name;
        const auto reading = readPresetFile (context.presetFolder + "/" + name + ".vstpreset");
        if (! report.expect (reading.error.empty(), name + ".vstpreset reads as a preset file " + reading.error))
            continue;
        const auto& file = reading.file;
        report.expect (file.version == 1, name + ": format version " + std::to_string (file.version));
        report.expect (file.classId == presetClassId(), name + ": for the processor's class, " + quoted (file.classId));
        const auto comp = file.chunks.find ("Comp");
        if (! report.expect (comp != file.chunks.end(), name + ": a component state"))
            continue;

        // What a host saves after choosing the program in a fresh instance.
        PluginInstance chosen (context.module.getFactory(), context.host);
        if (! report.expect (chosen.setupError().empty(), "instance set up " + chosen.setupError()))
            return CheckOutcome::ran;
        const auto programId = programChangeParameterId (*chosen.controller.get());
        chosen.controller->setParamNormalized (programId, (double) preset / (numPresets - 1));
        const auto chosenState = withoutSeed (savedState (chosen));
        report.expect (! chosenState.seed.empty(), name + ": the saved state holds the instance's seed");
        report.expect (comp->second == chosenState.state,
                       name + ": the file's component state is the component's own for the program, less the seed ("
                           + std::to_string (comp->second.size()) + " and " + std::to_string (chosenState.state.size()) + " bytes)");
        {
            MemoryStream stream;
            load (stream, chosenState.state);
            stream.rewind();
            chosen.controller->setComponentState (&stream);
        }

        // Loaded as a host loads a preset file into another fresh instance.
        PluginInstance loaded (context.module.getFactory(), context.host);
        if (! report.expect (loaded.setupError().empty(), "instance set up " + loaded.setupError()))
            return CheckOutcome::ran;
        const auto ownSeed = withoutSeed (savedState (loaded)).seed;
        MemoryStream stream;
        load (stream, comp->second);
        stream.rewind();
        report.expect (loaded.component->setState (&stream) == kResultOk, name + ": the component takes the file's state");
        stream.rewind();
        loaded.controller->setComponentState (&stream);
        const auto cont = file.chunks.find ("Cont");
        if (cont != file.chunks.end())
        {
            MemoryStream controllerStream;
            load (controllerStream, cont->second);
            controllerStream.rewind();
            report.expect (loaded.controller->setState (&controllerStream) == kResultOk, name + ": the controller takes its state");
        }

        const auto expected = values (*chosen.controller.get());
        const auto held = values (*loaded.controller.get());
        report.expect (held.size() == expected.size(), name + ": the same parameters");
        for (size_t i = 0; i < held.size() && i < expected.size(); ++i)
        {
            ParameterInfo info {};
            loaded.controller->getParameterInfo ((int32) i, info);
            report.expect (std::abs (held[i] - expected[i]) < 1.0e-6,
                           name + ": " + narrow (info.title) + " at " + std::to_string (held[i]) + " shows "
                               + quoted (parameterText (*loaded.controller.get(), info.id)) + ", choosing the program gives "
                               + std::to_string (expected[i]));
        }
        report.expect (parameterText (*loaded.controller.get(), programId) == name,
                       name + ": the program shows " + quoted (parameterText (*loaded.controller.get(), programId)));

        const auto loadedState = withoutSeed (savedState (loaded));
        report.expect (loadedState.state == chosenState.state, name + ": the instance saves what choosing the program saves");
        report.expect (loadedState.seed == ownSeed, name + ": the instance keeps its own seed " + ownSeed + ", not "
                                                        + loadedState.seed);
    }
    return CheckOutcome::ran;
}
