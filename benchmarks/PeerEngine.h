#pragma once

#include <optional>
#include <string>

// Seconds of audio that peer-grain3.csd renders.
constexpr double peerAudioSeconds = 60.0;

// Runs Csound on the peer's file and returns its share of one core (user plus system time
// per second of audio, in percent), or nothing when csound cannot be run or fails.
std::optional<double> measurePeerCorePercent (const std::string& csdPath);
