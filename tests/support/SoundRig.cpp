/*
 * Makes the test signals, drives the processor with them and meters clicks in the result. Music
 * renders its whole loop once and is only read afterwards, while clickFigureSine() computes each
 * frame from its index. Rig::run() asks a signal for each frame, processes block by block and
 * hands input and output to a callback, which can feed a ClickMeter. Rig's frame counter and the
 * meter's filters and window carry over between calls, so successive runs form one continuous
 * signal, and a meter must be given its blocks in order.
 */
#include "SoundRig.h"

namespace sound
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

double frequencyOf (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

// Partials fall off and die away faster the higher they are, as on a plucked string.
void addPluck (juce::AudioBuffer<float>& buffer, double rate, double start, double length, int midiNote, float gain, float pan)
{
    const double frequency = frequencyOf (midiNote);
    const int first = (int) (start * rate);
    const int last = juce::jmin (buffer.getNumSamples(), (int) ((start + length) * rate));
    // Constant-power panning: pan -1 is left only, and pan 0 gives both sides about 0.707 of the
    // gain.
    const float leftGain = gain * std::cos ((pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f);
    const float rightGain = gain * std::sin ((pan + 1.0f) * juce::MathConstants<float>::pi * 0.25f);

    for (int i = first; i < last; ++i)
    {
        const double t = (i - first) / rate;
        const double attack = juce::jmin (1.0, t / 0.003);
        // The last 50 ms fade linearly to zero, so a note that is still ringing does not end in a
        // step.
        const double release = juce::jmin (1.0, (length - t) / 0.05);
        double sum = 0.0;
        // Partials stop below 3 kHz to leave the band above 9 kHz empty. Note 79, about 784 Hz,
        // gets three of its six: the fourth would lie at 3136 Hz.
        for (int partial = 1; partial <= 6 && frequency * partial < 3000.0; ++partial)
            sum += std::sin (twoPi * frequency * partial * t) * std::exp (-t * 1.5 * partial) / partial;
        const auto value = (float) (attack * release * sum);
        buffer.addSample (0, i, value * leftGain);
        buffer.addSample (1, i, value * rightGain);
    }
}
} // namespace

std::pair<float, float> clickFigureSine (juce::int64 frame, double rate, double frequency)
{
    const double t = (double) frame / rate;
    // The fade starts at 0, reaches one half at 10 ms and meets the constant 1 at 20 ms without a
    // kink.
    const double fade = t < 0.02 ? 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * t / 0.02) : 1.0;
    const auto value = (float) (std::pow (10.0, -12.0 / 20.0) * fade * std::sin (twoPi * frequency * t));
    return { value, value };
}

Music::Music (double rate)
{
    // Four bars of two seconds each.
    const double seconds = 8.0;
    bars.setSize (2, (int) (seconds * rate));
    bars.clear();

    // A minor, F, C, G: a bass note per bar, the chord struck on every beat, a melody note on
    // every half beat.
    const int roots[] = { 45, 41, 48, 43 };
    const int chords[][3] = { { 57, 60, 64 }, { 53, 57, 60 }, { 55, 60, 64 }, { 55, 59, 62 } };
    const int melody[] = { 69, 72, 76, 74, 72, 69, 65, 67, 72, 76, 79, 74, 71, 69, 67, 64 };

    for (int bar = 0; bar < 4; ++bar)
    {
        const double barStart = bar * 2.0;
        addPluck (bars, rate, barStart, 2.0, roots[bar], 0.6f, 0.0f);
        // The three notes of a chord are spread over pans -0.5, 0 and 0.5.
        for (int beat = 0; beat < 4; ++beat)
            for (int note = 0; note < 3; ++note)
                addPluck (bars, rate, barStart + beat * 0.5, 0.5, chords[bar][note], 0.25f, -0.5f + 0.5f * (float) note);
        for (int half = 0; half < 4; ++half)
            addPluck (bars, rate, barStart + half * 0.5, 0.5, melody[(bar * 4 + half) % 16], 0.5f, half % 2 == 0 ? -0.3f : 0.3f);
    }

    // Scaled after mixing, since the peak of the summed notes is not known before. One gain for
    // both channels keeps the stereo balance.
    bars.applyGain (juce::Decibels::decibelsToGain (-6.0f) / bars.getMagnitude (0, bars.getNumSamples()));
}

ClickMeter::ClickMeter (double sampleRate, float thresholdDecibels)
    : rate (sampleRate),
      threshold (juce::Decibels::decibelsToGain (thresholdDecibels)),
      windowLength (juce::roundToInt (sampleRate / 1000.0))
{
    // Order 8 comes as four second-order sections in series. Each channel needs filters of its
    // own, because they hold the signal's history.
    const auto design = juce::dsp::FilterDesign<float>::designIIRHighpassHighOrderButterworthMethod (9000.0f, sampleRate, 8);
    for (auto& channel : sections)
    {
        for (auto* coefficients : design)
        {
            channel.emplace_back (coefficients);
            channel.back().reset();
        }
    }
}

float ClickMeter::takeWorstDecibels()
{
    const float reading = worstDecibels();
    // Only the worst peak starts again. A partly filled window stays in windowPeak and counts
    // towards the next reading, and the click count runs on.
    worst = 0.0f;
    return reading;
}

void ClickMeter::measure (const juce::AudioBuffer<float>& output)
{
    for (int i = 0; i < output.getNumSamples(); ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            float x = output.getSample (channel, i);
            for (auto& section : sections[channel])
                x = section.processSample (x);
            if (settled)
                windowPeak = juce::jmax (windowPeak, std::abs (x));
        }

        // The filters start from rest, so the first samples carry their own start-up step.
        if (! settled)
        {
            // Five windows, 240 samples at 48 kHz, pass through the filters unmeasured.
            settled = ++settling == windowLength * 5;
            continue;
        }

        ++measuredSamples;
        // Windows run on across block boundaries. A peak reaches worst only once its window is
        // full, so an unfinished last millisecond is not reported.
        if (++windowFill == windowLength)
        {
            worst = juce::jmax (worst, windowPeak);
            clicks += windowPeak > threshold ? 1 : 0;
            windowPeak = 0.0f;
            windowFill = 0;
        }
    }
}

Rig::Rig (int blockLength, double sampleRate, juce::int64 seed)
    : rate (sampleRate), block (blockLength)
{
    processor.prepareToPlay (rate, block);
    processor.engine->seedRandom (seed);
    input.setSize (2, block);
    output.setSize (2, block);
}

void Rig::set (const juce::Identifier& parameter, float plainValue)
{
    setPlainValue (processor.parameters, parameter.toString(), plainValue);
}

void Rig::choose (int program)
{
    processor.setCurrentProgram (program);
}

void Rig::run (double seconds, const Signal& signal, const Inspect& inspect)
{
    // Only whole blocks are run, so the length is rounded: one second at 48 kHz in blocks of 512
    // is 93.75, hence 94 blocks or 48128 frames.
    const int blocks = juce::roundToInt (seconds * rate / block);
    for (int b = 0; b < blocks; ++b)
    {
        // frame is a member and is not reset here, so a run that follows a warm-up continues the
        // signal without a jump.
        for (int i = 0; i < block; ++i, ++frame)
        {
            const auto [left, right] = signal (frame);
            input.setSample (0, i, left);
            input.setSample (1, i, right);
        }

        // The processor works in place, so it gets a copy and inspect still sees the untouched
        // input.
        output.makeCopyOf (input, true);
        processor.processBlock (output, midi);
        if (inspect)
            inspect (input, output);
    }
}
} // namespace sound
