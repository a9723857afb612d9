// Audio through an instance as a host's audio thread sends it: the processing set up, the
// buses switched on, the component activated, the signal in blocks, and everything undone.
#pragma once

#include "PluginInstance.h"
#include "TestSignal.h"

#include <string>

// Fills output with the processed input; returns what went wrong, or nothing.
std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, int blockSize);
