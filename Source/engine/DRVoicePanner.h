#pragma once

#include "engine/DRLinearGlide.h"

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

    bool isGliding() const { return left.isSmoothing() || right.isSmoothing(); }
    float leftGain() const { return left.getTargetValue(); }
    float rightGain() const { return right.getTargetValue(); }

    // The gains of the next numSamples samples, advancing the glide.
    void nextGains (float* leftGains, float* rightGains, int numSamples);

private:
    DRLinearGlide left, right;
};
