#include "Lv2Host.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    const int32_t maxBlockLength = blockSize;
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapUrid { LV2_URID__map, &mapFeature };
    const LV2_Feature unmapUrid { LV2_URID__unmap, &unmapFeature };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature bounded { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapUrid, &unmapUrid, &optionsFeature, &bounded, nullptr };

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
