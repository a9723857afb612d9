#pragma once

#include "HighBandPeaks.h"

// Whether a 1 ms peak of the click figure is a click or the sound's own: presets that pitch up
// under feedback put a ladder of the input's partials above 9 kHz, which swells and fades as
// grains come and go, and grains pitched up again and again replay it squeezed into bursts of a
// few milliseconds. Its 1 ms peaks stand 10 dB and more above their median now and then, by
// chance alone, as the peaks of any sum of many partials do. What a click has and such a sound
// has not is a waveform that the sound around it does not predict: a step or a kink lies on no
// partial. So each sample of the high band is predicted from the 48 before it, by a linear
// predictor fitted to the 20 ms either side of the millisecond (2 ms left out either side, where
// a click's own ringing lies), and what it misses is compared with the level around.
namespace sound
{
struct IsolatedEvent
{
    // How far the part of the 1 ms peak that the sound around does not predict stands above the
    // level around it: the louder of the median 1 ms peaks 3 to 10 ms before and after it.
    float marginDecibels = -240.0f;
    float peakDecibels = -240.0f;
    float unpredictedDecibels = -240.0f;
    float aroundDecibels = -240.0f;
    double seconds = 0.0; // where the window starts, from the first sample added
};

// The 1 ms window above thresholdDecibels with the largest margin (none: the margin stays -240).
IsolatedEvent mostIsolatedEvent (const HighBandPeaks::HighBand& band, float thresholdDecibels = -60.0f);

// Below this margin a peak is the sound's own, however it stands out.
inline constexpr float isolatedEventLimitDecibels = 3.0f;
} // namespace sound
