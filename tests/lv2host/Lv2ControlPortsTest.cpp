// What an LV2 host reads of the installed plug-in's parameters, and whether the host and the
// plug-in agree on every value: after activation, after a state restore, with a project saved
// before the parameters were control ports, and for every menu entry a host offers.
#include "ExpectedParameters.h"
#include "ExpectedPorts.h"
#include "InstalledLv2.h"
#include "Lv2Instance.h"
#include "Lv2StateText.h"

#include <lv2/core/lv2.h>
#include <lv2/patch/patch.h>
#include <lv2/port-props/port-props.h>
#include <lv2/presets/presets.h>
#include <lv2/units/units.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Returns a reference into the shared table, so an unknown ID has nothing to refer to and throws
// instead, which fails the test that asked.
const ExpectedParameter& expectedParameter (const std::string& id)
{
    for (const auto& parameter : expectedParameters)
        if (id == parameter.id)
            return parameter;
    throw std::out_of_range (id);
}

// Adds questions about the plug-in's description to the installed plug-in's fixture. They go
// through lilv and need no running instance; whatever lilv allocates for an answer is copied out
// and freed before the helper returns.
class Lv2ControlPorts : public InstalledLv2
{
protected:
    // Null when the plug-in has no port of that symbol. The tests assert on it first, because the
    // other helpers take the port by reference. The port belongs to the plug-in and isn't freed.
    const LilvPort* port (const char* symbol) const
    {
        LilvNodeHolder node { lilv_new_string (host.getWorld(), symbol) };
        return lilv_plugin_get_port_by_symbol (plugin, node.node);
    }

    bool hasProperty (const LilvPort& p, const char* property) const
    {
        LilvNodeHolder node { lilv_new_uri (host.getWorld(), property) };
        return lilv_port_has_property (plugin, &p, node.node);
    }

    bool isA (const LilvPort& p, const char* portClass) const
    {
        LilvNodeHolder node { lilv_new_uri (host.getWorld(), portClass) };
        return lilv_port_is_a (plugin, &p, node.node);
    }

    // Empty when the port has no unit, more than one, or one that isn't a URI, so a doubled unit
    // fails the comparison as a missing one does.
    std::string unitOf (const LilvPort& p) const
    {
        LilvNodeHolder predicate { lilv_new_uri (host.getWorld(), LV2_UNITS__unit) };
        auto* units = lilv_port_get_value (plugin, &p, predicate.node);
        std::string unit = units != nullptr && lilv_nodes_size (units) == 1 && lilv_node_is_uri (lilv_nodes_get_first (units))
                               ? lilv_node_as_uri (lilv_nodes_get_first (units)) : "";
        // The URI's text belongs to the nodes, so it must be in the string before they are freed.
        lilv_nodes_free (units);
        return unit;
    }

    // The menu a host offers for a port: each entry's label and value.
    std::map<std::string, float> scalePoints (const LilvPort& p) const
    {
        // Keyed by label, so two entries with the same label collapse into one and the map comes
        // out smaller than the menu. A port without scale points gives an empty map.
        std::map<std::string, float> points;
        auto* all = lilv_port_get_scale_points (plugin, &p);
        LILV_FOREACH (scale_points, i, all)
        {
            const auto* point = lilv_scale_points_get (all, i);
            points[lilv_node_as_string (lilv_scale_point_get_label (point))] = lilv_node_as_float (lilv_scale_point_get_value (point));
        }
        lilv_scale_points_free (all);
        return points;
    }

};

} // namespace

TEST_F (Lv2ControlPorts, HostsFileItAsADelayAndWriteToItsMaker)
{
    // The class belongs to lilv's world and isn't freed here, unlike the e-mail node below, which
    // the caller owns.
    const auto* pluginClass = lilv_plugin_get_class (plugin);
    EXPECT_STREQ (lilv_node_as_uri (lilv_plugin_class_get_uri (pluginClass)), LV2_CORE__DelayPlugin);

    auto* email = lilv_plugin_get_author_email (plugin);
    ASSERT_NE (email, nullptr);
    EXPECT_STREQ (lilv_node_as_uri (email), "mailto:" DRISSEL_VENDOR_EMAIL);
    lilv_node_free (email);

    // Each parameter once, as a port: no host lists it a second time as a patch property.
    for (const char* predicate : { LV2_PATCH__writable, LV2_PATCH__readable })
    {
        LilvNodeHolder node { lilv_new_uri (host.getWorld(), predicate) };
        auto* properties = lilv_plugin_get_value (plugin, node.node);
        EXPECT_EQ (lilv_nodes_size (properties), 0u) << predicate;
        lilv_nodes_free (properties);
    }
}

TEST_F (Lv2ControlPorts, EachParameterIsAControlPortWithWhatHostsRead)
{
    for (const auto& expected : expectedPorts)
    {
        SCOPED_TRACE (expected.id);
        const auto* p = port (expected.symbol);
        ASSERT_NE (p, nullptr) << "no port " << expected.symbol;
        EXPECT_TRUE (isA (*p, LV2_CORE__InputPort) && isA (*p, LV2_CORE__ControlPort));

        auto* name = lilv_port_get_name (plugin, p);
        EXPECT_STREQ (lilv_node_as_string (name), expected.id);
        lilv_node_free (name);

        // lilv hands over three new nodes, which are freed below once their values have been
        // compared.
        LilvNode *defaultValue = nullptr, *minimum = nullptr, *maximum = nullptr;
        lilv_port_get_range (plugin, p, &defaultValue, &minimum, &maximum);
        ASSERT_TRUE (defaultValue != nullptr && minimum != nullptr && maximum != nullptr);
        const auto& parameter = expectedParameter (expected.id);
        // The table of parameters is in the plug-in's units and the port in the host's, so a
        // fraction with a maximum of 1 must show 100 at a port with scale 100.
        EXPECT_FLOAT_EQ (lilv_node_as_float (minimum), parameter.minimum * expected.scale);
        EXPECT_FLOAT_EQ (lilv_node_as_float (maximum), parameter.maximum * expected.scale);
        EXPECT_FLOAT_EQ (lilv_node_as_float (defaultValue), parameter.defaultValue * expected.scale);
        for (auto* node : { defaultValue, minimum, maximum })
            lilv_node_free (node);

        // Each property is compared in both directions: a port must have it when its kind calls
        // for it and must lack it otherwise. A menu needs integer as well as enumeration, since
        // its values are positions.
        EXPECT_EQ (hasProperty (*p, LV2_CORE__toggled), expected.kind == Kind::toggle);
        EXPECT_EQ (hasProperty (*p, LV2_CORE__enumeration), expected.kind == Kind::menu);
        EXPECT_EQ (hasProperty (*p, LV2_CORE__integer), expected.kind == Kind::menu || expected.kind == Kind::integer);
        EXPECT_EQ (unitOf (*p), expected.unit != nullptr ? expected.unit : "");

        std::map<std::string, float> entries;
        // For Pitch Direction this builds both 0, left 1 and right 2. For a port that isn't a menu
        // it stays empty, so stray scale points fail too.
        for (size_t i = 0; i < expected.entries.size(); ++i)
            entries[expected.entries[i]] = (float) i;
        EXPECT_EQ (scalePoints (*p), entries);
    }
}

// Follows each entry all the way round: the value listed beside a label goes into the port, the
// plug-in's saved state tells which choice it took, and that choice must carry the same label.
TEST_F (Lv2ControlPorts, EveryMenuEntrySetThroughItsListedValueGivesThatChoice)
{
    auto instance = runningInstance();
    for (const auto& expected : expectedPorts)
    {
        if (expected.kind != Kind::menu)
            continue;
        const auto* p = port (expected.symbol);
        ASSERT_NE (p, nullptr) << "no port " << expected.symbol;
        // Without this check a menu that lists no entries would pass, as the loop below would
        // never run.
        ASSERT_EQ (scalePoints (*p).size(), expected.entries.size()) << expected.id;
        for (const auto& [label, value] : scalePoints (*p))
        {
            instance->control (expected.symbol) = value;
            // The plug-in reads its ports while it runs, so a block must pass before its state can
            // show the new value.
            instance->runSilence (64);
            // The value has been through text in the state, so it is rounded to the nearest
            // position, not cut off: 2.9999 is entry 3. A negative one becomes a huge size_t and
            // fails the next check.
            const auto chosen = (size_t) std::lround (pluginValues (*instance).at (expected.id));
            ASSERT_LT (chosen, expected.entries.size());
            EXPECT_EQ (expected.entries[chosen], label) << expected.id << " set to " << value;
        }
    }
}

// No control is set here, so the ports must already show what the plug-in holds after its first
// block.
TEST_F (Lv2ControlPorts, TheHostHoldsEveryValueAfterActivation)
{
    auto instance = runningInstance();
    EXPECT_EQ (disagreements (*instance), "") << "after activation";
}

TEST_F (Lv2ControlPorts, TheHostLearnsEveryValueFromARestoredState)
{
    auto saving = runningInstance();
    // Scaled to port units, so Mix is set to 90 and Size to 640.
    for (const auto& expected : expectedPorts)
        saving->control (expected.symbol) = otherValues.at (expected.id) * expected.scale;
    saving->runSilence (64);
    EXPECT_EQ (disagreements (*saving), "") << "after the host set every control";

    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state { saving->saveState(), lilv_state_free };
    ASSERT_NE (state, nullptr);

    // As a host opens a project: a fresh instance, the state restored, then activated.
    Lv2Instance opening (host, *plugin, InstalledLv2::sampleRate);
    opening.restoreState (*state);
    opening.activate();
    opening.runSilence (512);
    EXPECT_EQ (disagreements (opening), "") << "after the state was restored";
    // Agreement alone would also hold if the restore had done nothing and both sides had stayed at
    // the defaults, so the ports are compared with the values that were saved as well.
    for (const auto& expected : expectedPorts)
        EXPECT_TRUE (nearlyEqual (opening.control (expected.symbol), otherValues.at (expected.id) * expected.scale)) << expected.id;
}

TEST_F (Lv2ControlPorts, AProjectSavedBeforeTheControlPortsOpensAsItWasSaved)
{
    // The state string as the plug-in has always saved it, holding other values than the
    // defaults the host's new ports start at.
    auto fresh = runningInstance();
    // Starts from a state the plug-in itself has just saved and changes only the parameter values
    // in it, so the rest keeps the form the loader expects.
    const auto bytes = decodeStateString (stateStringOf (*fresh));
    ASSERT_TRUE (bytes.has_value());
    const auto saved = encodeStateString (withParameterValues (*bytes, otherValues));
    // This state carries the string and no port values, so the string is the only source for the
    // values checked below.
    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state { stateHoldingOnly (host, DRISSEL_LV2_URI, saved),
                                                                    lilv_state_free };
    ASSERT_NE (state, nullptr);

    Lv2Instance opening (host, *plugin, InstalledLv2::sampleRate);
    opening.restoreState (*state);
    opening.activate();
    opening.runSilence (4096);

    // The ports the host left at their defaults change nothing: the project sounds as saved.
    auto values = pluginValues (opening);
    for (const auto& [id, value] : otherValues)
        EXPECT_TRUE (nearlyEqual (values[id], value)) << id << " is " << values[id] << ", saved as " << value;

    // A control the user moves in the host takes effect, and only that one.
    opening.control ("Size") = 900.0f;
    opening.runSilence (64);
    values = pluginValues (opening);
    EXPECT_TRUE (nearlyEqual (values["Size"], 900.0f)) << values["Size"];
    EXPECT_TRUE (nearlyEqual (values["Mix"], otherValues.at ("Mix"))) << values["Mix"];
}

// A state folder saved by a host that keeps the port values in its own project (Ardour), opened
// by one that finds none there (jalv): LV2 has the host own the ports, so the plug-in plays
// what the host shows instead of the values in its state string.
TEST_F (Lv2ControlPorts, AStateRestoredWithoutPortValuesPlaysWhatTheHostShows)
{
    auto saving = runningInstance();
    for (const auto& expected : expectedPorts)
        saving->control (expected.symbol) = otherValues.at (expected.id) * expected.scale;
    saving->runSilence (64);
    const auto saved = stateStringOf (*saving);

    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state { stateHoldingOnly (host, DRISSEL_LV2_URI, saved, true),
                                                                    lilv_state_free };
    ASSERT_NE (state, nullptr);
    Lv2Instance opening (host, *plugin, InstalledLv2::sampleRate);
    opening.activate();
    opening.runSilence (64);
    opening.restoreState (*state);
    opening.runSilence (512);
    EXPECT_EQ (disagreements (opening), "") << "after a state without port values";
    for (const auto& expected : expectedPorts)
        EXPECT_FLOAT_EQ (opening.control (expected.symbol), expectedParameter (expected.id).defaultValue * expected.scale)
            << expected.id;
}

TEST_F (Lv2ControlPorts, APresetSetsThePortsAsWellAsTheProgram)
{
    LilvNodeHolder presetClass { lilv_new_uri (host.getWorld(), LV2_PRESETS__Preset) };
    LilvNodeHolder comment { lilv_new_uri (host.getWorld(), "http://www.w3.org/2000/01/rdf-schema#comment") };
    auto* presets = lilv_plugin_get_related (plugin, presetClass.node);
    ASSERT_GT (lilv_nodes_size (presets), 0u);

    LILV_FOREACH (nodes, i, presets)
    {
        const auto* preset = lilv_nodes_get (presets, i);
        lilv_world_load_resource (host.getWorld(), preset);
        // Ardour lists a preset as the plug-in's own when it has a comment, else as the user's.
        const LilvNodeHolder presetComment { lilv_world_get (host.getWorld(), preset, comment.node, nullptr) };
        EXPECT_NE (presetComment.node, nullptr) << lilv_node_as_uri (preset);
        std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
            lilv_state_new_from_world (host.getWorld(), host.getMap(), preset), lilv_state_free };
        ASSERT_NE (state, nullptr) << lilv_node_as_uri (preset);
        EXPECT_EQ (lilv_state_get_num_properties (state.get()), 1u) << "the program number";

        // The first program is the defaults; the factory bank's test checks every program.
        const std::string uri = lilv_node_as_uri (preset);
        if (uri.size() < 8 || uri.compare (uri.size() - 8, 8, ":preset1") != 0)
            continue;

        auto instance = runningInstance();
        for (const auto& expected : expectedPorts)
            instance->control (expected.symbol) = otherValues.at (expected.id) * expected.scale;
        instance->runSilence (64);

        instance->restoreState (*state);
        instance->runSilence (64);
        for (const auto& expected : expectedPorts)
            EXPECT_FLOAT_EQ (instance->control (expected.symbol), expectedParameter (expected.id).defaultValue * expected.scale)
                << expected.id;
        EXPECT_EQ (disagreements (*instance), "") << "after the preset";
    }
    lilv_nodes_free (presets);
}
