#pragma once

#include "Renderer.h"

#include <atomic>

namespace render
{
// How far a set of renders has come, in seconds of audio, from any number of threads at once.
class ProgressMeter
{
public:
    explicit ProgressMeter (double totalAudioSeconds);

    // The callback for one render of that many seconds (input and tail), to be handed to render().
    ProgressCallback callbackFor (double renderSeconds);

    double renderedSeconds() const;

    // "42%, 18.3x real time", for renders that have been running that long.
    juce::String describe (double elapsedSeconds) const;

private:
    double total;
    std::atomic<juce::int64> renderedMicroseconds { 0 };
};
} // namespace render
