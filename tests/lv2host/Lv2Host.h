// A small LV2 host on lilv, the host library Ardour and jalv load plug-ins through: it finds a
// plug-in by URI among the bundles in one folder and hands out the features the framework's
// LV2 plug-ins ask for (URID map, options with the block length, bounded block length).
// Lv2Instance.h runs an instance of a plug-in it found.
#pragma once

#include "TestSignal.h"

#include <lilv/lilv.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class Lv2Host
{
public:
    // Looks in lv2Path (a folder of bundles, as ~/.lv2 is) and in the system's LV2 folder, where
    // the LV2 vocabularies are. Instances run blocks of at most maxBlockLength samples.
    explicit Lv2Host (const std::string& lv2Path, int maxBlockLength = 4096);
    ~Lv2Host();
    Lv2Host (const Lv2Host&) = delete;
    Lv2Host& operator= (const Lv2Host&) = delete;

    // The plug-in with this URI, or nullptr.
    const LilvPlugin* findPlugin (const std::string& uri) const;

    // Symbols of the ports that are of the given class (an LV2 class URI).
    std::vector<std::string> portSymbols (const LilvPlugin& plugin, const char* classUri) const;

    // Runs the signal through a fresh instance with the given control-port values (by symbol;
    // the others keep their defaults). Returns what went wrong, or nothing.
    std::string render (const LilvPlugin& plugin, const std::map<std::string, float>& controls,
                        const StereoSignal& input, StereoSignal& output, double sampleRate, int blockSize);

    LilvWorld* getWorld() const { return world; }
    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;
    LV2_URID_Map* getMap() { return &mapFeature; }
    LV2_URID_Unmap* getUnmap() { return &unmapFeature; }
    // Null-terminated, for instantiating a plug-in and for its state.
    const LV2_Feature* const* getFeatures() const { return features.data(); }
    int getMaxBlockLength() const { return maxBlockLength; }

private:
    static LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri);
    static const char* unmapUri (LV2_URID_Unmap_Handle, LV2_URID urid);

    LilvWorld* world = nullptr;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature { this, mapUri };
    LV2_URID_Unmap unmapFeature { this, unmapUri };
    const int32_t maxBlockLength;
    LV2_Options_Option options[2] {};
    LV2_Feature featureList[4] {};
    std::vector<const LV2_Feature*> features;
};

// Owns a node lilv hands out.
struct LilvNodeHolder
{
    explicit LilvNodeHolder (LilvNode* n) : node (n) {}
    ~LilvNodeHolder() { lilv_node_free (node); }
    LilvNodeHolder (const LilvNodeHolder&) = delete;
    LilvNodeHolder& operator= (const LilvNodeHolder&) = delete;
    LilvNode* node;
};
