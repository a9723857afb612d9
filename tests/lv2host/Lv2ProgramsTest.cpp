// The presets the patched LV2 client writes for a processor with several programs (a test
// processor, tests/lv2host/programs/): each sets every parameter's port to its program's value
// and selects the program, so a host shows what the program holds.
#include "Lv2Instance.h"
#include "Lv2StateText.h"

#include <lv2/presets/presets.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// One preset as the host should see it: its label, the port values by symbol, and the exact text
// the plug-in should save once the preset is loaded.
struct ExpectedPreset
{
    std::string label;
    std::map<std::string, float> ports;
    std::string state;
};

// Mode and Amount differ from each preset to the next, so a preset that changed nothing would be
// noticed. The program number in the text counts from 0, so "Second" is program=1.
const std::vector<ExpectedPreset> expectedPresets {
    { "First", { { "On", 0.0f }, { "Mode", 0.0f }, { "Amount", 10.0f } }, "program=0 On=0 Mode=0 Amount=10" },
    { "Second", { { "On", 1.0f }, { "Mode", 2.0f }, { "Amount", 25.0f } }, "program=1 On=1 Mode=2 Amount=25" },
    { "Third", { { "On", 1.0f }, { "Mode", 1.0f }, { "Amount", 90.0f } }, "program=2 On=1 Mode=1 Amount=90" },
};
} // namespace

TEST (Lv2Programs, EachPresetSetsItsProgramsValuesOnThePortsAndSelectsTheProgram)
{
    Lv2Host host { DRISSEL_PROGRAMS_LV2 };
    const auto* plugin = host.findPlugin (DRISSEL_LV2_URI);
    ASSERT_NE (plugin, nullptr);

    LilvNodeHolder presetClass { lilv_new_uri (host.getWorld(), LV2_PRESETS__Preset) };
    auto* presets = lilv_plugin_get_related (plugin, presetClass.node);
    std::map<std::string, const LilvNode*> byLabel;
    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        // Until the preset's resource is loaded, the world cannot answer for its label.
        lilv_world_load_resource (host.getWorld(), preset);
        LilvNodeHolder labelPredicate { lilv_new_uri (host.getWorld(), LILV_NS_RDFS "label") };
        auto* label = lilv_world_get (host.getWorld(), preset, labelPredicate.node, nullptr);
        byLabel[lilv_node_as_string (label)] = preset;
        lilv_node_free (label);
    }
    // Presets are kept by label, so two with the same label would fall together and fail this
    // count.
    ASSERT_EQ (byLabel.size(), expectedPresets.size());

    // The same instance loads all three, starting each from the values of the one before.
    Lv2Instance instance (host, *plugin, 48000.0);
    ASSERT_EQ (instance.getError(), "");
    instance.activate();
    instance.runSilence (64);

    for (const auto& expected : expectedPresets)
    {
        SCOPED_TRACE (expected.label);
        ASSERT_EQ (byLabel.count (expected.label), 1u);
        std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
            lilv_state_new_from_world (host.getWorld(), host.getMap(), byLabel[expected.label]), lilv_state_free };
        ASSERT_NE (state, nullptr);

        instance.restoreState (*state);
        // A block runs between restoring and saving, so the plug-in has read its ports by the time
        // its text is compared. Port values at odds with the selected program would then show in
        // that text.
        instance.runSilence (64);
        for (const auto& [symbol, value] : expected.ports)
            EXPECT_FLOAT_EQ (instance.control (symbol), value) << symbol;
        const auto bytes = decodeStateString (instance.savePluginProperties()[DRISSEL_LV2_URI ":StateString"]);
        ASSERT_TRUE (bytes.has_value());
        EXPECT_EQ (*bytes, expected.state);
    }
    // The nodes in byLabel belong to this collection, so it is freed after the last preset is
    // loaded.
    lilv_nodes_free (presets);
}
