// The installed LV2 plug-in run by a real LV2 host library, next to the installed VST3.
#include "AudioRender.h"
#include "HostObjects.h"
#include "InstalledLv2.h"
#include "PluginInstance.h"
#include "PluginModule.h"
#include "ExpectedPorts.h"
#include "Lv2Instance.h"

#include "ExpectedParameters.h"
#include "shell/DRPresetBank.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <lilv/lilv.h>

namespace
{
// The tones stop after 8 of the 10 seconds, which leaves 2 seconds in which only the plug-in's
// tail can sound.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int tonesLength = 8 * 48000;
constexpr int totalLength = 10 * 48000;

// A failure is recorded with EXPECT and an empty signal comes back, since a fatal gtest assertion
// cannot be used in a function that returns a value. The caller's length check then stops the
// test.
StereoSignal renderInstalledVst3 (const StereoSignal& input)
{
    StereoSignal output;
    PluginModule module (DRISSEL_INSTALLED_VST3);
    EXPECT_TRUE (module.isLoaded()) << module.loadError();
    if (! module.isLoaded())
        return output;
    HostApplication application;
    PluginInstance instance (module.getFactory(), application);
    EXPECT_EQ (instance.setupError(), "");
    if (instance.setupError().empty())
    {
        EXPECT_EQ (renderAudio (instance, input, output, sampleRate, blockSize), "");
    }
    return output;
}

// What the plug-in added to the input: the grains, the reverb and the feedback, with the dry
// signal taken out.
StereoSignal addedTo (const StereoSignal& input, const StereoSignal& output)
{
    StereoSignal added = output;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < added.channels[c].size(); ++i)
            added.channels[c][i] -= input.channels[c][i];
    return added;
}

// Turns a ratio of amplitudes, not of powers, into decibels: twice the level is about 6 dB.
double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}
} // namespace

TEST_F (InstalledLv2, OffersStereoAudioAndTheFrameworksMessagePorts)
{
    // The comparison covers the order as well as the names, since the symbols are collected by
    // port index.
    const auto audio = host.portSymbols (*plugin, LV2_CORE__AudioPort);
    EXPECT_EQ (audio, (std::vector<std::string> { "audio_in_1", "audio_in_2", "audio_out_1", "audio_out_2" }));
    EXPECT_EQ (host.portSymbols (*plugin, LV2_ATOM__AtomPort), (std::vector<std::string> { "in", "out" }));
}

TEST_F (InstalledLv2, SoundsAsLoudAsTheInstalledVst3)
{
    const auto input = pluckedTones (sampleRate, tonesLength, totalLength);
    StereoSignal lv2;
    // No control values are given, so the ports stay at their defaults.
    ASSERT_EQ (host.render (*plugin, {}, input, lv2, sampleRate, blockSize), "");
    ASSERT_EQ (lv2.length(), totalLength);

    ASSERT_TRUE (isFinite (lv2));
    const double largestChange = largestDifference (lv2, input);

    const double lv2Level = rmsOf (lv2, 0, totalLength);
    EXPECT_GT (lv2Level, 1.0e-2) << "audible";
    EXPECT_GT (largestChange, 1.0e-2) << "not the input passed through";
    // This window runs from sample 384000 to 480000, after the last tone.
    EXPECT_GT (rmsOf (lv2, tonesLength, totalLength), 1.0e-4) << "the grains sound on after the input stops";

    // The grains' random choices differ between instances, so the two formats agree in level,
    // not sample by sample.
    const auto vst3 = renderInstalledVst3 (input);
    // An empty render has to stop the test here, before its level is used as a divisor.
    ASSERT_EQ (vst3.length(), totalLength);
    const double vst3Level = rmsOf (vst3, 0, totalLength);
    const double lv2Added = rmsOf (addedTo (input, lv2), 0, totalLength);
    const double vst3Added = rmsOf (addedTo (input, vst3), 0, totalLength);
    std::printf ("RMS of the output: LV2 %.4f, VST3 %.4f (input %.4f); of what the plug-in added: LV2 %.4f, VST3 %.4f\n",
                 lv2Level, vst3Level, rmsOf (input, 0, totalLength), lv2Added, vst3Added);
    // One decibel either way allows a level ratio from about 0.89 to 1.12; the 1.5 dB for the
    // added sound allows about 0.84 to 1.19.
    EXPECT_NEAR (decibels (lv2Level / vst3Level), 0.0, 1.0);
    EXPECT_NEAR (decibels (lv2Added / vst3Added), 0.0, 1.5);
}

namespace
{
// The bundle's presets as a host finds them (the plug-in's related pset:Preset resources), by
// the program each stands for: "...:preset3" is the third program.
std::map<int, const LilvNode*> presetsByProgram (Lv2Host& host, const LilvNodes* presets, std::map<int, std::string>& labels)
{
    // The nodes stay the property of the presets collection, so the returned map is usable only
    // until that is freed.
    std::map<int, const LilvNode*> found;
    LilvNodeHolder labelPredicate { lilv_new_uri (host.getWorld(), LILV_NS_RDFS "label") };
    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        // The preset's own data has to be loaded into the world before its label can be queried
        // here and its state built later.
        lilv_world_load_resource (host.getWorld(), preset);
        const std::string uri = lilv_node_as_uri (preset);
        const auto at = uri.rfind (":preset");
        // The 7 skips ":preset", so "...:preset3" gives 3. URIs without that part all share the
        // key -1, which makes the map too small or leaves a program's number missing, and the test
        // notices either.
        const int number = at == std::string::npos ? -1 : std::atoi (uri.c_str() + at + 7);
        auto* label = lilv_world_get (host.getWorld(), preset, labelPredicate.node, nullptr);
        labels[number] = label != nullptr ? lilv_node_as_string (label) : "";
        lilv_node_free (label);
        found[number] = preset;
    }
    return found;
}
} // namespace

// The framework writes the programs as LV2 presets of the bundle: a host lists them by label,
// and loading one sets every port and the plug-in itself to the bank's values.
TEST_F (InstalledLv2, FactoryPresetsAreListedAndLoadTheirValues)
{
    LilvNodeHolder presetClass { lilv_new_uri (host.getWorld(), LV2_PRESETS__Preset) };
    auto* presets = lilv_plugin_get_related (plugin, presetClass.node);
    ASSERT_NE (presets, nullptr);
    std::map<int, std::string> labels;
    const auto byProgram = presetsByProgram (host, presets, labels);
    // Together with the look-up of each number below, this count shows that the presets are
    // exactly 1 to numPresets.
    ASSERT_EQ ((int) byProgram.size(), numPresets);

    // One instance takes all presets in turn, so each has to replace what the one before it left
    // behind.
    Lv2Instance instance (host, *plugin, sampleRate);
    ASSERT_EQ (instance.getError(), "");
    instance.activate();
    instance.runSilence (64);

    for (int number = 1; number <= numPresets; ++number)
    {
        // Preset numbers start at 1 and the bank at 0: preset 3 is presetBank[2].
        const auto& bank = presetBank[number - 1];
        SCOPED_TRACE (bank.name);
        ASSERT_EQ (byProgram.count (number), 1u);
        EXPECT_EQ (labels[number], bank.name);

        std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
            lilv_state_new_from_world (host.getWorld(), host.getMap(), byProgram.at (number)), lilv_state_free };
        ASSERT_NE (state, nullptr);
        instance.restoreState (*state);
        // The restore only changes the host's port buffers and the plug-in's state; a block lets
        // the plug-in read its ports, so a disagreement between the two would show in the values
        // it saves next.
        instance.runSilence (64);

        float values[numPresetValues];
        presetValues (bank, values);
        const auto held = pluginValues (instance);
        for (int i = 0; i < numExpectedParameters; ++i)
        {
            const auto& parameter = expectedParameters[i];
            // The port is looked up by parameter id, so the two tables need not share an order.
            const auto port = std::find_if (expectedPorts.begin(), expectedPorts.end(),
                                            [&] (const ExpectedPort& p) { return std::string (p.id) == parameter.id; });
            ASSERT_NE (port, expectedPorts.end()) << parameter.id;
            // A port carries the plug-in's value times the port's scale, while the plug-in's own
            // state is compared unscaled.
            EXPECT_TRUE (nearlyEqual (instance.control (port->symbol), values[i] * port->scale)) << parameter.id << " on its port";
            ASSERT_EQ (held.count (parameter.id), 1u) << parameter.id;
            EXPECT_TRUE (nearlyEqual (held.at (parameter.id), values[i])) << parameter.id << " in the plug-in";
        }
    }
    // Freed only now, because byProgram points at nodes inside this collection.
    lilv_nodes_free (presets);
}
