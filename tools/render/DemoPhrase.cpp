/*
 * Synthesises the demo phrase from two fixed tables of notes. makeDemoPhrase clears a stereo
 * buffer, mixes each chord note in with the pad voice and each melody note with the pluck voice,
 * then scales the sum to the demo peak. Nothing random goes in, so equal arguments give equal
 * samples.
 */
#include "DemoPhrase.h"

#include <cmath>

namespace render
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

// Equal temperament around note 69 at 440 Hz: note 57 lies twelve semitones lower and gives 220
// Hz.
double frequencyOf (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }

// Equal-power placement, -1 left to +1 right.
std::pair<float, float> panGains (float pan)
{
    // Maps the pan to an angle from 0 to a quarter turn. The centre gives 45 degrees, about 0.707
    // on each side, so the squares of the gains add up to 1 everywhere.
    const double angle = (pan + 1.0) * juce::MathConstants<double>::pi * 0.25;
    return { (float) std::cos (angle), (float) std::sin (angle) };
}

// Times are in seconds from the start of the phrase, and gain is linear.
struct Note
{
    double start, length;
    int midiNote;
    float gain, pan;
};

using Voice = double (*) (double time, double length, double frequency);

// Adds to what is there, so notes may overlap. The part of a note beyond the buffer is dropped,
// which is how a short phrase gets cut.
void addToBuffer (juce::AudioBuffer<float>& buffer, double sampleRate, const Note& note, Voice voice)
{
    const auto [left, right] = panGains (note.pan);
    const int first = (int) std::lround (note.start * sampleRate);
    const int last = std::min (buffer.getNumSamples(), (int) std::lround ((note.start + note.length) * sampleRate));
    const double frequency = frequencyOf (note.midiNote);

    for (int i = std::max (0, first); i < last; ++i)
    {
        const double t = (i - first) / sampleRate;
        // Falls linearly over the last 50 ms: 25 ms before the end the factor is 0.5.
        const double release = std::min (1.0, (note.length - t) / 0.05); // no click where a note stops
        const float sample = note.gain * (float) (release * voice (t, note.length, frequency));
        buffer.addSample (0, i, sample * left);
        buffer.addSample (1, i, sample * right);
    }
}

// A plucked string, roughly: bright at the start, the upper partials dying away first.
double pluck (double t, double, double frequency)
{
    // A 2 ms ramp softens the onset. The note's length is ignored here; addToBuffer fades the end.
    const double attack = std::min (1.0, t / 0.002);
    double sum = 0.0;
    for (int partial = 1; partial <= 6; ++partial)
        sum += std::sin (twoPi * frequency * partial * t) * std::exp (-t * 2.5 * partial) / partial;
    return attack * sum;
}

// A soft pad tone that swells in and out over the whole chord.
double pad (double t, double length, double frequency)
{
    // Half a sine: zero at both ends and full halfway. The first three chords last 2.2 s but start
    // 2 s apart, so each fades out under the next.
    const double envelope = std::sin (juce::MathConstants<double>::pi * juce::jlimit (0.0, 1.0, t / length));
    return envelope * (std::sin (twoPi * frequency * t) + 0.2 * std::sin (twoPi * 2.0 * frequency * t));
}

// Two bars of A minor, F, C and G, half a second per melody note.
const Note chords[] = {
    { 0.0, 2.2, 57, 0.25f, -0.4f }, { 0.0, 2.2, 60, 0.25f, 0.0f }, { 0.0, 2.2, 64, 0.25f, 0.4f },
    { 2.0, 2.2, 53, 0.25f, -0.4f }, { 2.0, 2.2, 57, 0.25f, 0.0f }, { 2.0, 2.2, 60, 0.25f, 0.4f },
    { 4.0, 2.2, 55, 0.25f, -0.4f }, { 4.0, 2.2, 60, 0.25f, 0.0f }, { 4.0, 2.2, 64, 0.25f, 0.4f },
    { 6.0, 2.0, 55, 0.25f, -0.4f }, { 6.0, 2.0, 59, 0.25f, 0.0f }, { 6.0, 2.0, 62, 0.25f, 0.4f },
};

// The last notes end at 8 s, the default demo length; a longer request ends in silence.
const Note melody[] = {
    { 0.0, 1.5, 69, 1.0f, -0.3f }, { 0.5, 1.5, 72, 0.8f, 0.3f },  { 1.0, 1.5, 76, 0.9f, -0.1f },
    { 1.5, 1.5, 74, 0.7f, 0.2f },  { 2.0, 1.5, 72, 1.0f, -0.3f }, { 2.5, 1.5, 69, 0.8f, 0.3f },
    { 3.0, 2.0, 65, 0.9f, 0.0f },  { 4.0, 1.5, 67, 1.0f, -0.2f }, { 4.5, 1.5, 72, 0.8f, 0.3f },
    { 5.0, 1.5, 76, 0.9f, -0.3f }, { 5.5, 1.5, 79, 0.7f, 0.2f },  { 6.0, 1.5, 74, 1.0f, 0.0f },
    { 6.5, 1.5, 71, 0.8f, -0.3f }, { 7.0, 1.0, 69, 1.0f, 0.2f },
};
} // namespace

juce::AudioBuffer<float> makeDemoPhrase (double sampleRate, double seconds)
{
    juce::AudioBuffer<float> buffer (2, juce::jmax (1, (int) std::lround (seconds * sampleRate)));
    // A new AudioBuffer is not zeroed, and the notes are added to its contents.
    buffer.clear();

    for (const auto& note : chords)
        addToBuffer (buffer, sampleRate, note, pad);
    for (const auto& note : melody)
        addToBuffer (buffer, sampleRate, note, pluck);

    // One gain for both channels keeps the stereo balance. The test avoids dividing by zero when
    // the buffer is too short to hold any sound.
    if (const float peak = buffer.getMagnitude (0, buffer.getNumSamples()); peak > 0.0f)
        buffer.applyGain (juce::Decibels::decibelsToGain (demoPeakDecibels) / peak);

    return buffer;
}
} // namespace render
