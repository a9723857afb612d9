// Audio through an instance as a host's audio thread sends it: the processing set up, the
// buses switched on, the component activated, the signal in blocks, and everything undone.
#pragma once

#include "PluginInstance.h"
#include "TestSignal.h"

#include <string>

// What a host does before it sends audio: the processing set up, the buses switched on (JUCE's
// wrapper renders silence otherwise), the component activated and processing started. Returns
// what went wrong, or nothing.
std::string startProcessing (PluginInstance& instance, double sampleRate, int blockSize);

// The input through an instance already set up and processing, in blocks of blockSize (the
// last one shorter); fills output. Returns what went wrong, or nothing.
std::string processBlocks (Steinberg::Vst::IAudioProcessor& processor, const StereoSignal& input,
                           StereoSignal& output, int blockSize);

// Sets the instance up, fills output with the processed input and undoes the set-up; returns
// what went wrong, or nothing.
std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, int blockSize);
