#include "Lv2Host.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/state/state.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Owns a node lilv hands out.
struct Node
{
    explicit Node (LilvNode* n) : node (n) {}
    ~Node() { lilv_node_free (node); }
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;
    LilvNode* node;
};

// Room for whatever the plug-in writes into its output sequence in one block.
constexpr size_t atomCapacity = 1 << 16;
} // namespace

Lv2Host::Lv2Host (const std::string& lv2Path)
{
    world = lilv_world_new();
    Node path { lilv_new_string (world, lv2Path.c_str()) };
    lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path.node);
    lilv_world_load_all (world);
}

Lv2Host::~Lv2Host()
{
    lilv_world_free (world);
}

const LilvPlugin* Lv2Host::findPlugin (const std::string& uri) const
{
    Node node { lilv_new_uri (world, uri.c_str()) };
    return lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node.node);
}

std::vector<std::string> Lv2Host::portSymbols (const LilvPlugin& plugin, const char* classUri) const
{
    Node portClass { lilv_new_uri (world, classUri) };
    std::vector<std::string> symbols;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (&plugin); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (&plugin, i);
        if (lilv_port_is_a (&plugin, port, portClass.node))
            symbols.emplace_back (lilv_node_as_string (lilv_port_get_symbol (&plugin, port)));
    }
    return symbols;
}

Lv2Host::Features::Features (Lv2Host& host, int blockSize)
    : maxBlockLength (blockSize),
      options { { LV2_OPTIONS_INSTANCE, 0, host.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), host.map (LV2_ATOM__Int), &maxBlockLength },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } },
      mapUrid { LV2_URID__map, &host.mapFeature },
      unmapUrid { LV2_URID__unmap, &host.unmapFeature },
      optionsFeature { LV2_OPTIONS__options, options },
      bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr },
      list { &mapUrid, &unmapUrid, &optionsFeature, &bounded, nullptr }
{
}

std::vector<Lv2Host::Preset> Lv2Host::presets (const LilvPlugin& plugin)
{
    Node presetClass { lilv_new_uri (world, LV2_PRESETS__Preset) };
    Node labelPredicate { lilv_new_uri (world, LILV_NS_RDFS "label") };
    std::vector<Preset> found;

    auto* related = lilv_plugin_get_related (&plugin, presetClass.node);
    LILV_FOREACH (nodes, i, related)
    {
        const auto* preset = lilv_nodes_get (related, i);
        lilv_world_load_resource (world, preset);
        auto* labels = lilv_world_find_nodes (world, preset, labelPredicate.node, nullptr);
        const auto* label = labels != nullptr ? lilv_nodes_get_first (labels) : nullptr;
        found.push_back ({ lilv_node_as_uri (preset), label != nullptr ? lilv_node_as_string (label) : "" });
        lilv_nodes_free (labels);
    }
    lilv_nodes_free (related);
    return found;
}

namespace
{
struct StoredValue
{
    LV2_URID key;
    std::string value;
};

LV2_State_Status storeOne (LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t, uint32_t)
{
    auto& stored = *static_cast<StoredValue*> (handle);
    if (key == stored.key)
        stored.value.assign (static_cast<const char*> (value), strnlen (static_cast<const char*> (value), size));
    return LV2_STATE_SUCCESS;
}

void ignorePortValue (const char*, void*, const void*, uint32_t, uint32_t) {}
} // namespace

std::string Lv2Host::stateAfterLoading (const LilvPlugin& plugin, const std::string& presetUri, const std::string& key,
                                        std::string& value, double sampleRate, int blockSize)
{
    const Features hostFeatures (*this, blockSize);
    const auto* const* features = hostFeatures.list;

    Node presetNode { lilv_new_uri (world, presetUri.c_str()) };
    auto* state = lilv_state_new_from_world (world, &mapFeature, presetNode.node);
    if (state == nullptr)
        return "lilv cannot read the preset " + presetUri;

    auto* instance = lilv_plugin_instantiate (&plugin, sampleRate, features);
    if (instance == nullptr)
    {
        lilv_state_free (state);
        return "the plug-in does not instantiate";
    }

    std::string error;
    lilv_state_restore (state, instance, ignorePortValue, nullptr, 0, features);

    const auto* interface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    StoredValue stored { map (key.c_str()), {} };
    if (interface == nullptr || interface->save == nullptr)
        error = "the plug-in has no state interface";
    else if (interface->save (lilv_instance_get_handle (instance), storeOne, &stored, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features)
             != LV2_STATE_SUCCESS)
        error = "the plug-in does not save its state";
    value = stored.value;

    lilv_instance_free (instance);
    lilv_state_free (state);
    return error;
}

LV2_URID Lv2Host::map (const char* uri)
{
    const auto found = std::find (uris.begin(), uris.end(), uri);
    if (found != uris.end())
        return (LV2_URID) (found - uris.begin()) + 1;
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

LV2_URID Lv2Host::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2Host*> (handle)->map (uri);
}

const char* Lv2Host::unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const auto& uris = static_cast<Lv2Host*> (handle)->uris;
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

std::string Lv2Host::render (const LilvPlugin& plugin, const std::map<std::string, float>& controls,
                             const StereoSignal& input, StereoSignal& output, double sampleRate, int blockSize)
{
    const Features hostFeatures (*this, blockSize);
    const auto* const* features = hostFeatures.list;

    auto* instance = lilv_plugin_instantiate (&plugin, sampleRate, features);
    if (instance == nullptr)
        return "the plug-in does not instantiate";

    Node audioClass { lilv_new_uri (world, LV2_CORE__AudioPort) };
    Node atomClass { lilv_new_uri (world, LV2_ATOM__AtomPort) };
    Node controlClass { lilv_new_uri (world, LV2_CORE__ControlPort) };
    Node inputClass { lilv_new_uri (world, LV2_CORE__InputPort) };
    Node optionalClass { lilv_new_uri (world, LV2_CORE__connectionOptional) };

    const auto numPorts = lilv_plugin_get_num_ports (&plugin);
    std::vector<float> defaults (numPorts), minimums (numPorts), maximums (numPorts);
    lilv_plugin_get_port_ranges_float (&plugin, minimums.data(), maximums.data(), defaults.data());

    std::vector<std::vector<float>> audioIn, audioOut;
    std::vector<float> controlValues (numPorts, 0.0f);
    // Sequences are 8-byte aligned; the buffers hold 64-bit words for that.
    std::vector<uint64_t> atomIn (atomCapacity / 8), atomOut (atomCapacity / 8);
    audioIn.reserve (numPorts);
    audioOut.reserve (numPorts);
    std::string error;

    for (uint32_t i = 0; i < numPorts && error.empty(); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (&plugin, i);
        const bool isInput = lilv_port_is_a (&plugin, port, inputClass.node);
        const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (&plugin, port));

        if (lilv_port_is_a (&plugin, port, audioClass.node))
        {
            auto& buffers = isInput ? audioIn : audioOut;
            buffers.emplace_back ((size_t) blockSize, 0.0f);
            lilv_instance_connect_port (instance, i, buffers.back().data());
        }
        else if (lilv_port_is_a (&plugin, port, atomClass.node))
        {
            lilv_instance_connect_port (instance, i, isInput ? atomIn.data() : atomOut.data());
        }
        else if (lilv_port_is_a (&plugin, port, controlClass.node))
        {
            const auto given = controls.find (symbol);
            controlValues[i] = given != controls.end() ? given->second : (std::isnan (defaults[i]) ? 0.0f : defaults[i]);
            lilv_instance_connect_port (instance, i, &controlValues[i]);
        }
        else if (! lilv_port_has_property (&plugin, port, optionalClass.node))
        {
            error = "port " + symbol + " is of a kind this host cannot connect";
        }
    }

    if (error.empty() && (audioIn.size() != 2 || audioOut.size() != 2))
        error = "expected two audio inputs and two outputs, found " + std::to_string (audioIn.size()) + " and "
                + std::to_string (audioOut.size());

    if (! error.empty())
    {
        lilv_instance_free (instance);
        return error;
    }

    auto* sequenceIn = reinterpret_cast<LV2_Atom_Sequence*> (atomIn.data());
    auto* sequenceOut = reinterpret_cast<LV2_Atom_Sequence*> (atomOut.data());
    const auto sequenceType = map (LV2_ATOM__Sequence), chunkType = map (LV2_ATOM__Chunk);

    lilv_instance_activate (instance);
    for (int c = 0; c < 2; ++c)
        output.channels[c].clear();

    for (int start = 0; start < input.length(); start += blockSize)
    {
        const int length = std::min (blockSize, input.length() - start);
        for (int c = 0; c < 2; ++c)
            std::copy_n (input.channels[c].begin() + start, length, audioIn[(size_t) c].begin());

        // An empty input sequence, and the whole output buffer offered as a chunk, every block.
        sequenceIn->atom = { (uint32_t) sizeof (LV2_Atom_Sequence_Body), sequenceType };
        sequenceIn->body = { 0, 0 };
        sequenceOut->atom = { (uint32_t) (atomCapacity - sizeof (LV2_Atom)), chunkType };

        lilv_instance_run (instance, (uint32_t) length);

        for (int c = 0; c < 2; ++c)
            output.channels[c].insert (output.channels[c].end(), audioOut[(size_t) c].begin(),
                                       audioOut[(size_t) c].begin() + length);
    }
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    return {};
}
