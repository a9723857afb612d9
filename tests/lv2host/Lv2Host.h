// A small LV2 host on lilv, the host library Ardour and jalv load plug-ins through: it finds a
// plug-in by URI among the bundles in one folder, instantiates it with the features the
// framework's LV2 plug-ins ask for (URID map, options with the block length, bounded block
// length), connects every port and runs audio through it block by block.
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
    // Looks only in lv2Path (a folder of bundles, as ~/.lv2 is).
    explicit Lv2Host (const std::string& lv2Path);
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

    // The presets lilv finds for the plug-in (its related pset:Preset resources): URI and label.
    struct Preset
    {
        std::string uri, label;
    };
    std::vector<Preset> presets (const LilvPlugin& plugin);

    // Loads a preset into a fresh instance as a host does (lilv_state_restore, control ports
    // set from it if it has any), then asks the instance to save its state and returns the
    // value it stores under this key, or what went wrong as an empty value and an error.
    std::string stateAfterLoading (const LilvPlugin& plugin, const std::string& presetUri, const std::string& key,
                                   std::string& value, double sampleRate, int blockSize);

private:
    // The features the framework's plug-ins ask for, with the block length, for one instance.
    struct Features
    {
        Features (Lv2Host& host, int blockSize);
        Features (const Features&) = delete;
        Features& operator= (const Features&) = delete;

        int32_t maxBlockLength;
        LV2_Options_Option options[2];
        LV2_Feature mapUrid, unmapUrid, optionsFeature, bounded;
        const LV2_Feature* list[5];
    };

    LV2_URID map (const char* uri);
    static LV2_URID mapUri (LV2_URID_Map_Handle, const char* uri);
    static const char* unmapUri (LV2_URID_Unmap_Handle, LV2_URID urid);

    LilvWorld* world = nullptr;
    std::vector<std::string> uris;
    LV2_URID_Map mapFeature { this, mapUri };
    LV2_URID_Unmap unmapFeature { this, unmapUri };
};
