#include "engine/DRLinearGlide.h"

#include <algorithm>
#include <cmath>

void DRLinearGlide::reset (int numSteps)
{
    stepsToTarget = numSteps;
    setCurrentAndTargetValue (target);
}

void DRLinearGlide::reset (double sampleRate, double seconds)
{
    reset ((int) std::floor (seconds * sampleRate));
}

void DRLinearGlide::setTargetValue (float newTarget)
{
    // Setting the same target again must not restart the countdown, which would stretch a running
    // glide.
    if (newTarget == target)
        return;

    if (stepsToTarget <= 0)
    {
        setCurrentAndTargetValue (newTarget);
        return;
    }

    target = newTarget;
    countdown = stepsToTarget;
    step = (target - current) / (float) countdown;
}

void DRLinearGlide::setCurrentAndTargetValue (float value)
{
    current = target = value;
    countdown = 0;
}

float DRLinearGlide::getNextValue()
{
    if (countdown <= 0)
        return target;

    --countdown;
    current = countdown > 0 ? current + step : target;
    return current;
}

bool DRLinearGlide::addsExactly (int steps) const
{
    // The value and the step as whole numbers of 2^-23 (exact in doubles): where they are, and
    // the sums of the value and up to that many steps stay below 2^24 of those, every sum, and
    // every multiple of the step, is a float, and no addition or multiplication rounds. A gate's
    // glide between silence and full level, a 512th a step, always is.
    constexpr double unit = 8388608.0, limit = 16777216.0;
    const double at = (double) current * unit, by = (double) step * unit;
    return at == std::floor (at) && by == std::floor (by) && std::abs (at) < limit &&
        std::abs (at + steps * by) < limit && std::abs (steps * by) < limit;
}

void DRLinearGlide::next (float* values, int numSamples)
{
    // Every step but the last adds the step; the last lands on the target; then it stays.
    const int stepped = std::min (numSamples, countdown - 1);
    float value = current;
    int i = 0;

    if (stepped > 0 && addsExactly (stepped))
    {
        // No addition rounds, so each value is the current one plus so many steps, worked out
        // on its own in a loop that vectorises: one addition after another waited on each.
        for (; i < stepped; ++i)
            values[i] = current + (float) (i + 1) * step;
        value = values[stepped - 1];
    }

    for (; i < stepped; ++i)
    {
        value += step;
        values[i] = value;
    }

    current = value;
    countdown -= i;

    if (i < numSamples && countdown > 0)
    {
        countdown = 0;
        current = target;
    }

    for (; i < numSamples; ++i)
        values[i] = target;
}
