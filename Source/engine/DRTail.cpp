// How long the engine rings on after its input falls silent.
#include "engine/DRGrainEngine.h"

#include <cmath>
#include <limits>

namespace
{
// The reverb is the framework's (a Freeverb): its longest comb delays 1617 samples at 44.1 kHz
// (scaled with the rate, so a fixed time) and feeds back roomSize x 0.28 + 0.7 of itself. Its
// low end dies away slowest (the damping takes the highs sooner): 12.5 s to -60 dB at the room
// size used. It rings on after the grains, which feed it, have stopped.
double reverbDecaySeconds (float roomSize)
{
    const double combSeconds = 1617.0 / 44100.0;
    const double combFeedback = (double) roomSize * 0.28 + 0.7;
    return combSeconds * std::log (1000.0) / -std::log (combFeedback);
}

// Feedback records the grains into the capture again, so the sound comes round once more every
// second (the ring's length), weaker each time. Measured from the output, each pass keeps about
// Feedback squared at 0.5, 0.5 at 0.8 and 0.73 to 0.83 at full Feedback (the sharpest window
// keeps most); 0.85 x Feedback bounds them all. Passes are counted until -60 dB.
constexpr double passGainPerFeedback = 0.85;

double feedbackSeconds (float feedback)
{
    if (feedback <= 0.0f)
        return 0.0;
    const double passGain = passGainPerFeedback * juce::jmin (1.0, (double) feedback);
    return std::log (1000.0) / -std::log (passGain);
}
} // namespace

double DRGrainEngine::tailSeconds() const
{
    if (capture.frozen.load())
        return std::numeric_limits<double>::infinity();

    // At Mix 0 only the dry input is heard.
    if (mixProportion.load() <= 0.0f)
        return 0.0;

    // The last input stays in the one-second ring until the write head comes round, and a grain
    // playing it loops on for up to its size and then plays its 512-sample release.
    const double grains = 1.0 + grainSizeMs.load() / 1000.0 + 512.0 / 44100.0 + feedbackSeconds (feedback.load());

    const double ringing = spaceProportion.load() > 0.0f ? reverbDecaySeconds (reverb.getParameters().roomSize) : 0.0;
    return grains + ringing;
}
