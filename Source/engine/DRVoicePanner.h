#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Places a voice in the stereo field with the balanced law: the near side stays at full level,
// the far side falls linearly to silence at a hard pan. A new pan glides over 50 ms.
// The voice applies the gains itself, in the same pass that windows and mixes its samples.
class DRVoicePanner
{
public:
    static constexpr double glideSeconds = 0.05;

    DRVoicePanner();

    // Centres the voice, with no glide.
    void prepare (double sampleRate);

    // pan in [-1, 1]: -1 hard left, 0 centre, +1 hard right.
    void setPan (float pan);
    // The same, at once, without a glide.
    void jumpTo (float pan);

    bool isGliding() const { return left.countdown > 0 || right.countdown > 0; }
    float leftGain() const { return left.target; }
    float rightGain() const { return right.target; }

    // The gains of the next numSamples samples, advancing the glide.
    void nextGains (float* leftGains, float* rightGains, int numSamples);

private:
    // A linear glide that steps exactly as juce::SmoothedValue<float> does (the same step, the
    // same additions, the target itself at the last step), but hands out a block of values in
    // a plain loop instead of a call with two tests per sample.
    struct Glide
    {
        float current = 1.0f, target = 1.0f, step = 0.0f;
        int countdown = 0, stepsToTarget = 0;

        void reset (double sampleRate, double seconds);
        void setTargetValue (float newTarget);
        void next (float* values, int numSamples);
    };

    Glide left, right;
};
