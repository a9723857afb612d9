// Audio through an instance as a host's audio thread sends it: the processing set up, the
// buses switched on, the component activated, the signal in blocks, and everything undone.
#pragma once

#include "PluginInstance.h"
#include "TestSignal.h"

#include <string>
#include <vector>

// What a host does before it sends audio: the processing set up, the buses switched on (JUCE's
// wrapper renders silence otherwise), the component activated and processing started. Returns
// what went wrong, or nothing.
std::string startProcessing (PluginInstance& instance, double sampleRate, int blockSize);

// The input through an instance already set up and processing, in blocks of blockSize (the
// last one shorter); fills output. Returns what went wrong, or nothing.
std::string processBlocks (Steinberg::Vst::IAudioProcessor& processor, const StereoSignal& input,
                           StereoSignal& output, int blockSize);

// The same in blocks whose lengths go round the given list, as a host that cuts its audio
// raggedly sends them.
std::string processBlocks (Steinberg::Vst::IAudioProcessor& processor, const StereoSignal& input,
                           StereoSignal& output, const std::vector<int>& blockLengths);

// Sets the instance up, fills output with the processed input and undoes the set-up; returns
// what went wrong, or nothing.
std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, int blockSize);
// The same in blocks whose lengths go round the list; the longest is the one announced.
std::string renderAudio (PluginInstance& instance, const StereoSignal& input, StereoSignal& output,
                         double sampleRate, const std::vector<int>& blockLengths);
