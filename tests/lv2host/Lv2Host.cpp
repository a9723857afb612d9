/*
 * Sets up a lilv world over the test's bundles and the system's, and builds the feature list that
 * each plug-in instance receives. The features point into the host object itself: its URI table,
 * its block length and its option array, so the host has to stay where it is and outlive its
 * instances. Rendering goes through a temporary Lv2Instance, which asks back here for the
 * features, the URIDs and the block bound.
 */
#include "Lv2Host.h"
#include "Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>

#include <algorithm>

Lv2Host::Lv2Host (const std::string& lv2Path, int maxBlockLengthToUse)
    : maxBlockLength (maxBlockLengthToUse)
{
    world = lilv_world_new();
    // The system's bundles too, as every host reads them: without the core LV2 vocabulary a
    // plug-in's class is not known.
    const auto paths = lv2Path + ":" + DRISSEL_SYSTEM_LV2;
    LilvNodeHolder path { lilv_new_string (world, paths.c_str()) };
    // The path has to be set before the world is loaded, since loading is what searches it.
    lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path.node);
    lilv_world_load_all (world);

    // The option holds the address of maxBlockLength, not a copy, which is why it must be a member
    // and not the constructor's argument.
    options[0] = { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maxBlockLength };
    // An all-zero entry ends the option array, which carries no count.
    options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
    featureList[0] = { LV2_URID__map, &mapFeature };
    featureList[1] = { LV2_URID__unmap, &unmapFeature };
    featureList[2] = { LV2_OPTIONS__options, options };
    featureList[3] = { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    for (const auto& feature : featureList)
        features.push_back (&feature);
    // The null entry ends the list for the plug-in. The other entries point into featureList, a
    // member array that never moves.
    features.push_back (nullptr);
}

Lv2Host::~Lv2Host()
{
    lilv_world_free (world);
}

const LilvPlugin* Lv2Host::findPlugin (const std::string& uri) const
{
    LilvNodeHolder node { lilv_new_uri (world, uri.c_str()) };
    return lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), node.node);
}

std::vector<std::string> Lv2Host::portSymbols (const LilvPlugin& plugin, const char* classUri) const
{
    LilvNodeHolder portClass { lilv_new_uri (world, classUri) };
    std::vector<std::string> symbols;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (&plugin); ++i)
    {
        const auto* port = lilv_plugin_get_port_by_index (&plugin, i);
        if (lilv_port_is_a (&plugin, port, portClass.node))
            symbols.emplace_back (lilv_node_as_string (lilv_port_get_symbol (&plugin, port)));
    }
    return symbols;
}

// URIDs are positions in the table plus one, because LV2 reserves 0 for "no URID": the first URI
// asked for gets 1, the third 3. Entries are never removed or reordered, so a URID keeps its
// meaning for the host's lifetime.
LV2_URID Lv2Host::map (const char* uri)
{
    const auto found = std::find (uris.begin(), uris.end(), uri);
    if (found != uris.end())
        return (LV2_URID) (found - uris.begin()) + 1;
    uris.emplace_back (uri);
    return (LV2_URID) uris.size();
}

const char* Lv2Host::unmap (LV2_URID urid) const
{
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

// LV2 calls back through plain C function pointers; the handle is the host that mapFeature was
// built with.
LV2_URID Lv2Host::mapUri (LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2Host*> (handle)->map (uri);
}

const char* Lv2Host::unmapUri (LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    return static_cast<const Lv2Host*> (handle)->unmap (urid);
}

std::string Lv2Host::render (const LilvPlugin& plugin, const std::map<std::string, float>& controls,
                             const StereoSignal& input, StereoSignal& output, double sampleRate, int blockSize)
{
    if (blockSize > maxBlockLength)
        return "blocks longer than the host's bound";

    Lv2Instance instance (*this, plugin, sampleRate);
    if (! instance.getError().empty())
        return instance.getError();

    // The values are in place before the first block. A symbol the plug-in has no control port for
    // throws std::out_of_range.
    for (const auto& [symbol, value] : controls)
        instance.control (symbol) = value;

    instance.activate();
    for (int c = 0; c < 2; ++c)
        output.channels[c].clear();

    StereoSignal block;
    for (int start = 0; start < input.length(); start += blockSize)
    {
        // The last block takes what is left: 480000 samples in blocks of 512 give 937 full blocks
        // and one of 256.
        const int length = std::min (blockSize, input.length() - start);
        for (int c = 0; c < 2; ++c)
            block.channels[c].assign (input.channels[c].begin() + start, input.channels[c].begin() + start + length);

        // The result refers to the instance's own buffer, which the next block overwrites, so it
        // is appended at once.
        const auto& out = instance.run (block);
        for (int c = 0; c < 2; ++c)
            output.channels[c].insert (output.channels[c].end(), out.channels[c].begin(), out.channels[c].end());
    }
    instance.deactivate();
    return {};
}
