#include "engine/DRGrainEngine.h"
#include "engine/DRSoftCeiling.h"

#include <cmath>

namespace
{
// The make-up of one grain, per window shape: about the inverse RMS of the window, times
// sqrt (3/2) for the average loss of the balanced pan law, so that a single grain is about
// as loud as the audio it plays, whatever its shape. Scales both the feedback copy and the
// grain sum that goes on to the Space and Mix stages.
float shapeFactorOf (DRWindowShape shape)
{
    constexpr float factors[] = { 1.2f, 3.84f, 1.8f, 2.22f };
    return factors[(size_t) shape];
}

// The make-up glides as the grains take a new shape one by one, each at its loop boundary.
constexpr double shapeFactorGlideSeconds = 0.05;

// How fast the grain sum may get louder when fewer grains sound: at most 6 dB in this time.
// Grains released together end their tails together; had the scale risen with their fades,
// it would have amplified the corners at the ends of those fades into a click.
constexpr double countGainDoublingSeconds = 0.05;

// The grains and their recorded copies can add up in phase, and the make-up of a short-lived
// window is large: with strong feedback the blend that goes to "Mix" would peak near +20 dBFS.
// Its peaks bend towards +12 dBFS from +6 dBFS up; music at sane levels never gets there, so
// it comes out untouched. "Mix" blends this with the input, so the output stays below +12 dBFS
// whatever the blend, for any input up to full scale.
constexpr DRSoftCeiling wetCeiling { 2.0f, 3.98f };

// Below 36 kHz an 18 kHz corner would sit at or above Nyquist, where the design is unstable.
float lowPassCorner (double sampleRate)
{
    return (float) juce::jmin (18000.0, sampleRate * 0.45);
}

using Coefficients = juce::dsp::IIR::Coefficients<float>;
} // namespace

void DRGrainEngine::prepareOutputChain (const juce::dsp::ProcessSpec& spec)
{
    const double fs = spec.sampleRate;

    const auto lowPass = Coefficients::makeLowPass (fs, lowPassCorner (fs));
    const auto highPass = Coefficients::makeHighPass (fs, 20.0f);
    const auto cutThird = Coefficients::makePeakFilter (fs, (float) (fs / 3.0), 128.0f, 0.5f);
    const auto cutQuarter = Coefficients::makePeakFilter (fs, (float) (fs * 0.25), 128.0f, 0.75f);
    const auto cutFifth = Coefficients::makePeakFilter (fs, (float) (fs / 5.0), 128.0f, 0.9f);
    const auto cutTwoFifths = Coefficients::makePeakFilter (fs, (float) (fs / 2.5), 128.0f, 0.9f);
    filters.prepare ({ lowPass, highPass, cutThird, cutQuarter, cutFifth, cutTwoFifths });

    reverb.prepare (spec.sampleRate);
    juce::dsp::Reverb::Parameters settings;
    settings.roomSize = 1.0f;
    settings.damping = 0.5f;
    settings.wetLevel = 0.33f;
    settings.dryLevel = 0.4f;
    settings.width = 1.0f;
    settings.freezeMode = 0.0f;
    reverb.setParameters (settings);

    soundingAtStepEnds.fill (0.0f);
    shapeFactor.reset (fs, shapeFactorGlideSeconds);
    countGainRiseLimit = (float) std::exp2 (scaleStep / (countGainDoublingSeconds * fs));
    standAtSetPoints();
}

// Prepared at the current blends, so a start does not glide in from whatever came before.
void DRGrainEngine::standAtSetPoints()
{
    spaceMixer.setWetMixProportion (spaceProportion.load());
    outputMixer.setWetMixProportion (mixProportion.load());
    spaceMixer.prepare (sampleRate);
    outputMixer.prepare (sampleRate);

    restartOutputChain();
    grainScale = shapeFactor.getCurrentValue();
    feedbackScale = feedbackGain.getCurrentValue() * grainScale;
    feedbackAtPass = feedbackAtNextPass = feedbackGain.getCurrentValue();
    grainGlide = { grainScale, grainScale };
    feedbackGlide = { feedbackScale, feedbackScale };
}

// The filters and the room forget the old grains, and the gains of the grain sum start where
// they would for grains just prepared; the wet signal is silent meanwhile.
void DRGrainEngine::restartOutputChain()
{
    filters.reset();
    reverb.reset();

    feedbackGain.setCurrentAndTargetValue (feedback.load());
    playedShapesFactor = shapeFactorOf (shape.load());
    shapeFactor.setCurrentAndTargetValue (playedShapesFactor);
    countGain = 1.0f;
}

// Grains are uncorrelated, so their sum grows with the square root of how many play. A grain
// that fades in, or plays out its tail, counts by the square of its fade gain: the count, and
// the scale taken from it, then follow the fades instead of stepping when grains start or
// stop. Run by the scheduling pass, for the stretch ends of the period ahead.
void DRGrainEngine::countSoundingGrains()
{
    // Most grains are past their start fade and count 1 all period long; only the others and
    // the tails need their fade gain worked out at every stretch end.
    int steady = 0;
    soundingAtStepEnds.fill (0.0f);

    const auto addAtStepEnds = [this] (const DRPlayhead& voice)
    {
        for (size_t step = 0; step < soundingAtStepEnds.size(); ++step)
            soundingAtStepEnds[step] += voice.soundingAfter ((float) ((int) (step + 1) * scaleStep));
    };

    for (const auto& voice : activeVoices)
    {
        if (voice->hasFadedIn())
            ++steady;
        else
            addAtStepEnds (*voice);
    }

    for (const auto& voice : releasingVoices)
        addAtStepEnds (*voice);

    for (auto& count : soundingAtStepEnds)
        count += (float) steady;

    // The make-up follows the shapes the grains play, not the set-point: a grain takes a new
    // shape only at its next loop boundary, up to a second later, and a make-up that ran ahead
    // would play the old windows louder (up to 6.6 dB, from the smoothed triangle to no attack)
    // until then. Grains add in power, so a mixture of shapes takes the factor whose square is
    // the inverse of the mean of 1 / factor^2.
    if (activeVoices.empty())
    {
        playedShapesFactor = shapeFactorOf (shape.load());
        return;
    }

    const auto firstShape = activeVoices.front()->playingShape();
    float inversePowers = 0.0f;
    bool oneShape = true;

    for (const auto& voice : activeVoices)
    {
        const float factor = shapeFactorOf (voice->playingShape());
        inversePowers += 1.0f / (factor * factor);
        oneShape = oneShape && voice->playingShape() == firstShape;
    }

    playedShapesFactor = oneShape ? shapeFactorOf (firstShape) : std::sqrt ((float) activeVoices.size() / inversePowers);
}

void DRGrainEngine::stepFeedbackGlide()
{
    feedbackAtPass = feedbackGain.getCurrentValue();
    feedbackGain.setTargetValue (feedback.load());
    feedbackAtNextPass = feedbackGain.getNextValue();
}

// Where the next stretch's gains head: the divisor follows more grains at once and fewer at a
// limited rate, the shape's make-up glides, and the feedback share runs straight to its step.
void DRGrainEngine::beginScaleStretch()
{
    const int step = intoPeriod / scaleStep;
    const float reached = (float) ((step + 1) * scaleStep) / (float) schedulingPeriod;

    shapeFactor.setTargetValue (playedShapesFactor);
    const float target = 1.0f / std::sqrt (juce::jmax (1.0f, soundingAtStepEnds[(size_t) step]));
    countGain = juce::jmin (target, countGain * countGainRiseLimit);
    const float scale = shapeFactor.skip (scaleStep) * countGain;
    const float fedBack = (feedbackAtPass + (feedbackAtNextPass - feedbackAtPass) * reached) * scale;

    grainGlide = { grainGlide.to, scale };
    feedbackGlide = { feedbackGlide.to, fedBack };
}

// Scales the filtered grain sum in grainBuffer to the share that is fed back, which goes with
// the input into the period's recording from pieceStart on, and to what goes on to Space and
// Mix, into filteredBuffer and, for the room to work on in place, back into grainBuffer: one
// pass. Both gains run in straight lines between values taken every scaleStep samples of the
// scheduling period, so neither ever steps, and a sample's gain depends on where it lies in the
// period, not on where the piece began.
void DRGrainEngine::scaleGrainSum (const juce::AudioBuffer<float>& input, int pieceStart, int numSamples)
{
    for (int start = 0; start < numSamples;)
    {
        const int intoStretch = intoPeriod % scaleStep;
        if (intoStretch == 0)
            beginScaleStretch();

        const int length = juce::jmin (scaleStep - intoStretch, numSamples - start);

        for (int channel = 0; channel < 2; ++channel)
        {
            float* sum = grainBuffer.getWritePointer (channel, start);
            const float* in = input.getReadPointer (channel, start);
            float* recorded = periodRecording.getWritePointer (channel, pieceStart + start);
            float* goesOn = filteredBuffer.getWritePointer (channel, start);

            for (int i = 0; i < length; ++i)
            {
                const float grains = sum[i];
                const float fedBack = grains * feedbackGlide.at (intoStretch + i);
                recorded[i] = fedBack + in[i];
                goesOn[i] = sum[i] = grains * grainGlide.at (intoStretch + i);
            }
        }

        start += length;
        intoPeriod += length;
        const bool stretchDone = intoStretch + length == scaleStep;
        feedbackScale = stretchDone ? feedbackGlide.to : feedbackGlide.at (intoStretch + length);
        grainScale = stretchDone ? grainGlide.to : grainGlide.at (intoStretch + length);
    }
}

void DRGrainEngine::runOutputChain (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    const int pieceStart = intoPeriod;

    // Nothing in them needs keeping; asking to keep it would make JUCE reallocate whenever a
    // block is longer than the one before, even within the prepared size.
    filteredBuffer.setSize (2, n, false, false, true);
    grainBuffer.setSize (2, n, false, false, true);
    grainBuffer.clear();

    resamplerManager.render (grainBuffer, n);

    filters.process (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);

    // Around a change of program the fade closes on the grain sum before it splits, so that
    // the capture never records the old grains stopping, and again after the room, so that
    // the room's tail is silent when it is cleared.
    switchFade.apply (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);

    scaleGrainSum (buffer, pieceStart, n);
    reverb.processStereo (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);

    spaceMixer.process (filteredBuffer.getArrayOfReadPointers(), grainBuffer.getArrayOfReadPointers(),
                        grainBuffer.getArrayOfWritePointers(), n);

    for (int channel = 0; channel < 2; ++channel)
        wetCeiling.apply (grainBuffer.getWritePointer (channel), n);
    switchFade.apply (grainBuffer.getWritePointer (0), grainBuffer.getWritePointer (1), n);
    switchFade.advance (n);

    // The blend lands in the host's buffer, which holds the dry signal until then.
    outputMixer.process (buffer.getArrayOfReadPointers(), grainBuffer.getArrayOfReadPointers(),
                         buffer.getArrayOfWritePointers(), n);
}
