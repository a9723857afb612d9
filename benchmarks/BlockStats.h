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
};

BlockStats summariseBlocks (std::vector<double> blockMicros, double audioSeconds);
