#pragma once

#include "BenchScenarios.h"
#include "BlockStats.h"
#include "engine/DRInstructionSet.h"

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
    // The grains' random seed: the same grains every run, so that instruction counts from two
    // builds compare (the random pitches decide which groups play, and a few percent of the cost).
    int grainSeed = 1;
    // The copy of the hot loops the engine runs: the processor's best unless told otherwise, so
    // that one machine measures what processors without its best instruction set run.
    DRInstructionSet instructionSet = bestInstructionSet();
};

struct BenchResult
{
    BlockStats stats {}; // from the CPU time of every block, less clockReadMicros
    double clockReadMicros = 0.0; // what reading the CPU time adds to a block's
    // p99 / median of the block times of work that never changes, as long as the median block:
    // how much of the scenario's own spread is the machine's
    double constantWorkSpread = 0.0;
    double maxWallMicros = 0.0; // the longest block by the clock on the wall
    double outputRmsDb = 0.0; // shows at a glance whether the engine produced anything
    std::string error;        // set when the scenario cannot be applied
};

// Drives a fresh processor through the scenario, timing every measured block.
BenchResult runBenchScenario (const BenchScenario& scenario, const BenchSettings& settings);

// Resident memory of the process before a processor exists, after it is prepared, and after it
// has played the scenario for the fill and warm-up time (which touches every buffer it uses).
struct MemoryFigures
{
    double beforeMegabytes = 0.0;
    double afterPrepareMegabytes = 0.0;
    double afterPlayingMegabytes = 0.0;
};

// Meant to run first in a fresh process, before anything else has grown the heap.
MemoryFigures measureInstanceMemory (const BenchScenario& scenario, const BenchSettings& settings);
