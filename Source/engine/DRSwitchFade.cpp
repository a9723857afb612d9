/*
 * Fades a stereo signal out to silence and back in along half cosines, cycling through open,
 * closing, closed and opening. close() and open() only set the stage and position; apply() scales
 * samples from that state but walks copies of it, and advance() makes the same walk on the
 * members. Several stereo pairs can therefore get the same fade for one block, provided advance()
 * follows once with the same sample count.
 */
#include "engine/DRSwitchFade.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
// Short enough that what is being replaced is hardly heard on its way out, long enough that
// its end is no click; the new sound comes in over a time the ear takes for a fade, not a cut.
constexpr double closeSeconds = 0.005;
constexpr double openSeconds = 0.025;
} // namespace

void DRSwitchFade::prepare (double sampleRate)
{
    // At least one sample, since close() and gainAt() divide by these lengths.
    closeLength = juce::jmax (1, juce::roundToInt (closeSeconds * sampleRate));
    openLength = juce::jmax (1, juce::roundToInt (openSeconds * sampleRate));
    stage = Stage::open;
    position = 0;
}

void DRSwitchFade::close()
{
    if (stage == Stage::open)
    {
        stage = Stage::closing;
        position = 0;
    }
    else if (stage == Stage::opening)
    {
        // The same gain on the way down: the half cosines mirror each other.
        const double openedShare = (double) position / (double) openLength;
        stage = Stage::closing;
        // At 48 kHz the lengths are 240 and 1200: an opening stopped at 300, a quarter through,
        // continues as a closing at 180 of 240, with a gain of about 0.146 in both.
        position = juce::roundToInt ((1.0 - openedShare) * closeLength);
    }
}

void DRSwitchFade::open()
{
    // Does nothing during a closing, which must first reach closed through advance().
    if (stage != Stage::closed)
        return;
    stage = Stage::opening;
    position = 0;
}

float DRSwitchFade::gainAt (Stage stage, int position, int length)
{
    const double share = (double) position / (double) length;
    const double rising = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * share);
    return (float) (stage == Stage::closing ? 1.0 - rising : rising);
}

template <typename Scale>
void DRSwitchFade::walk (Stage& stage, int& position, int closeLength, int openLength, int numSamples, Scale&& scale)
{
    for (int i = 0; i < numSamples;)
    {
        if (stage == Stage::open || stage == Stage::closed)
        {
            scale (i, numSamples, stage, 0);
            return;
        }

        const int length = stage == Stage::closing ? closeLength : openLength;
        // The stretch is empty if close() came before an opening had advanced: position then
        // equals length already, and the stage turns closed without using up a sample.
        const int end = juce::jmin (numSamples, i + length - position);
        scale (i, end, stage, position);
        position += end - i;
        i = end;

        if (position == length)
        {
            stage = stage == Stage::closing ? Stage::closed : Stage::open;
            position = 0;
        }
    }
}

void DRSwitchFade::apply (float* left, float* right, int numSamples) const
{
    auto walkingStage = stage;
    auto walkingPosition = position;
    const int closing = closeLength, opening = openLength;

    walk (walkingStage, walkingPosition, closeLength, openLength, numSamples,
          [=] (int start, int end, Stage at, int from)
          {
              if (at == Stage::open)
                  return;
              if (at == Stage::closed)
              {
                  juce::FloatVectorOperations::clear (left + start, end - start);
                  juce::FloatVectorOperations::clear (right + start, end - start);
                  return;
              }
              const int length = at == Stage::closing ? closing : opening;
              for (int i = start; i < end; ++i)
              {
                  const float gain = gainAt (at, from + i - start, length);
                  left[i] *= gain;
                  right[i] *= gain;
              }
          });
}

void DRSwitchFade::advance (int numSamples)
{
    walk (stage, position, closeLength, openLength, numSamples, [] (int, int, Stage, int) {});
}
