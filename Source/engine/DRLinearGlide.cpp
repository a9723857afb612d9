/*
 * Moves a value to its target by equal additions counted down in countdown; at 0 the value equals
 * the target and rests. The length given to reset applies to later calls of setTargetValue.
 */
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

void DRLinearGlide::next (float* values, int numSamples)
{
    // Every step but the last adds the step; the last lands on the target; then it stays.
    const int stepped = std::min (numSamples, countdown - 1);
    float value = current;
    int i = 0;

    // With countdown 3 and numSamples 5, stepped is 2: two additions, then the target three times.
    // At rest stepped is -1, so this loop is skipped.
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
