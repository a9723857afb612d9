// A plug-in instance in the test's LV2 host, kept between calls as Ardour and jalv keep one:
// every port connected to the host's own buffers, control values held by the host, blocks run
// on demand, and the state saved and restored through lilv as a host saves and opens a project.
#pragma once

#include "Lv2Host.h"

#include <lilv/lilv.h>

#include <map>
#include <string>
#include <vector>

class Lv2Instance
{
public:
    Lv2Instance (Lv2Host& host, const LilvPlugin& plugin, double sampleRate);
    ~Lv2Instance();
    Lv2Instance (const Lv2Instance&) = delete;
    Lv2Instance& operator= (const Lv2Instance&) = delete;

    // Empty when the instance is ready.
    const std::string& getError() const { return error; }

    // The value the host holds for a control port (its default to start with), by symbol.
    float& control (const std::string& symbol);
    bool hasControl (const std::string& symbol) const { return controlIndices.count (symbol) != 0; }
    // The host's value for the control port with this index, or nullptr if it is none.
    float* controlAt (uint32_t index);
    std::string symbolAt (uint32_t index) const;

    void activate();
    void deactivate();
    // Runs one block of stereo audio (at most the host's block length); returns the output.
    const StereoSignal& run (const StereoSignal& input);
    void runSilence (int numSamples);

    // The plug-in's own properties as its state interface stores them, by key URI; a string
    // property's text is given without its terminating zero.
    std::map<std::string, std::string> savePluginProperties();
    // What a host saves: the control ports' values and the plug-in's properties. Caller frees.
    LilvState* saveState();
    // Restores a state as a host opening a project does, the control ports' values included.
    void restoreState (const LilvState& state);

    LilvInstance* get() const { return instance; }

private:
    static const void* getPortValue (const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue (const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2Host& host;
    const LilvPlugin& plugin;
    LilvInstance* instance = nullptr;
    std::string error;
    bool active = false;

    std::vector<float> controls;
    std::map<std::string, uint32_t> controlIndices;
    std::vector<std::vector<float>> audioIn, audioOut;
    std::vector<uint64_t> atomIn, atomOut;
    StereoSignal output;
};
