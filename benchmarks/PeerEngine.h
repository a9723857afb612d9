#pragma once

#include <optional>
#include <string>
#include <vector>

// A granular engine of another project that renders a fixed score without real time, timed by
// the CPU its process uses. What it costs is reported as a share of one core: user plus system
// time per second of audio the score renders, in percent.
struct PeerEngine
{
    std::string name; // as the lines above the table give it
    std::string column; // its ratio's column in the table
    std::string description; // one line: what it plays
    std::vector<std::string> command; // program and arguments
    std::string workingDirectory; // where the program runs; empty for the current one
    double audioSeconds = 0.0; // what the score renders
};

// Csound's grain3 on peer-grain3.csd: 60 s of audio.
PeerEngine csoundPeer (const std::string& csdPath);

// SuperCollider's server on one of the scores in peerDirectory: stereo-i4.osc (stereo rings,
// cubic interpolation) or, the cheapest variant, mono-i2.osc (one mono ring, linear): 30 s of
// the input file through 64 live grains, written to outputFile.
PeerEngine superColliderPeer (const std::string& peerDirectory, bool cheapestVariant, const std::string& inputFile,
                              const std::string& outputFile);

// Runs the peer once and returns its share of one core, or nothing when its program cannot be
// run, fails or cannot find its files.
std::optional<double> measurePeerCorePercent (const PeerEngine& peer);
