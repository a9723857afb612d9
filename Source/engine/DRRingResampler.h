#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Converts a frozen ring recorded at one sample rate into one second at another, so that a
// project reopened at another rate keeps its frozen sound at the same pitch. Band-limited
// (a Kaiser-windowed sinc, cut off just below the lower of the two Nyquist frequencies) so that
// nothing folds back when the rate goes down. Allocates and takes tens of milliseconds: for
// prepare and restore, never for the audio thread.
//
// The ring is read as one stretch of audio from the write position on (oldest first), so the
// seam between the newest and the oldest audio is not smeared across; the write position moves
// to the same moment at the new rate.
void convertRing (juce::AudioBuffer<float>& ring, int& writePosition, double fromRate, double toRate);
