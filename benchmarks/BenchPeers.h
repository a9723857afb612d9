#pragma once

#include "PeerEngine.h"

#include <optional>
#include <string>
#include <vector>

// The peers drissel-bench compares with, each timed in the same round as Drissel: Csound's
// grain3 and SuperCollider's server on two scores. The SuperCollider scores read a stereo input
// file, written once from the bench's own signal and removed with the set.
class BenchPeers
{
public:
    // An empty csdPath or scoreDirectory leaves that peer out.
    BenchPeers (const std::string& csdPath, const std::string& scoreDirectory);
    ~BenchPeers();

    const std::vector<PeerEngine>& engines() const { return peers; }

    // Each peer's share of one core: the lowest of the given number of runs (a run slowed by
    // other programs overstates it), nothing when it did not run.
    std::vector<std::optional<double>> measure (int runsEach) const;

private:
    std::vector<PeerEngine> peers;
    std::string inputFile, outputFile;
};
