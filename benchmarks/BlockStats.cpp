/*
 * Turns a run's block times into its load and spread; sorting them once serves both percentiles
 * and the maximum.
 */
#include "BlockStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Nearest-rank percentile of sorted values.
double percentile (const std::vector<double>& sorted, double share)
{
    // Of four values, a share of 0.5 gives rank 2, the lower middle one, not an average. The clamp
    // keeps a share of 0 from indexing before the start.
    const auto rank = (size_t) std::ceil (share * (double) sorted.size());
    return sorted[std::clamp<size_t> (rank, 1, sorted.size()) - 1];
}
} // namespace

BlockStats summariseBlocks (std::vector<double> blockMicros, double audioSeconds)
{
    // With no blocks, back() below would be undefined.
    if (blockMicros.empty() || audioSeconds <= 0.0)
        return {};

    std::sort (blockMicros.begin(), blockMicros.end());
    const double busySeconds = std::accumulate (blockMicros.begin(), blockMicros.end(), 0.0) * 1.0e-6;

    BlockStats stats {};
    stats.cpuPercent = 100.0 * busySeconds / audioSeconds;
    stats.realTimeFactor = busySeconds > 0.0 ? audioSeconds / busySeconds : 0.0;
    stats.medianMicros = percentile (blockMicros, 0.5);
    stats.p99Micros = percentile (blockMicros, 0.99);
    stats.maxMicros = blockMicros.back();
    return stats;
}
