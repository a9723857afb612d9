#pragma once

#include <vector>

// What one measured run comes to, from the time of every block.
struct BlockStats
{
    double cpuPercent;      // processing time per second of audio, as a share of one core
    double realTimeFactor;  // seconds of audio processed per second of processing
    double medianMicros;
    double p99Micros;
    double maxMicros;

    // How far the slow blocks lie from the typical one: p99 / median, or 0 with no blocks.
    double p99OverMedian() const { return medianMicros > 0.0 ? p99Micros / medianMicros : 0.0; }
};

BlockStats summariseBlocks (std::vector<double> blockMicros, double audioSeconds);
