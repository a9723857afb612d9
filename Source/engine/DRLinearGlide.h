#pragma once

// A linear glide that steps exactly as juce::SmoothedValue<float> does (the same step, the same
// additions, the target itself at the last step), but also hands out a block of values in a
// loop that keeps its state in registers: a call per sample, storing and reloading the value
// each time, costs a voice more than the rest of its work while it glides.
class DRLinearGlide
{
public:
    // Stands still at its target, and glides over numSteps samples from now on.
    void reset (int numSteps);
    void reset (double sampleRate, double seconds);

    void setTargetValue (float newTarget);
    void setCurrentAndTargetValue (float value);

    bool isSmoothing() const { return countdown > 0; }
    float getTargetValue() const { return target; }
    float getCurrentValue() const { return current; }

    float getNextValue();
    // The next numSamples values, as that many calls of getNextValue() would give them.
    void next (float* values, int numSamples);

private:
    // Whether the next steps' additions are all exact.
    bool addsExactly (int steps) const;

    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
