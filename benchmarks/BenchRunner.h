#pragma once

#include "BenchScenarios.h"
#include "BlockStats.h"

#include <string>

struct BenchSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    // Audio recorded with the defaults first, so "Freeze" holds something and grains have material.
    double fillSeconds = 1.0;
    // Time after the scenario's parameters are set, so grains start, regroup and all play.
    double warmUpSeconds = 3.0;
    double measuredSeconds = 20.0;
};

struct BenchResult
{
    BlockStats stats {};
    double outputRmsDb = 0.0; // shows at a glance whether the engine produced anything
    std::string error;        // set when the scenario cannot be applied
};

// Drives a fresh processor through the scenario, timing every measured block.
BenchResult runBenchScenario (const BenchScenario& scenario, const BenchSettings& settings);
