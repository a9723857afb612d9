#include "EngineFixture.h"
#include "ToneAnalysis.h"

#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr double toneHz = 441.0;

// Grains an octave above a sine, wet alone, no room and no feedback: what the capture holds is
// the input itself, so an octave up can only come from grains that still play the octave.
void playOctaveUp (DRGrainEngine& engine)
{
    engine.setMix (1.0f);
    engine.setSpace (0.0f);
    engine.setFeedback (0.0f);
    engine.setGrainCount (16);
    engine.setGrainSizeMs (1000.0f);
    engine.setPitchMode (1);
    engine.setPitch (0.5f);
}

// The whole run's input, a sine, and the engine's output, fed in the given pieces (repeated)
// and cut where the program's values (unison) arrive, if they do; announced as a program change
// unless told otherwise.
juce::AudioBuffer<float> render (DRGrainEngine& engine, const std::vector<int>& pieces, int total, int changeAt,
                                 bool announced = true)
{
    juce::AudioBuffer<float> signal (2, total);
    for (int i = 0; i < total; ++i)
        for (int channel = 0; channel < 2; ++channel)
            signal.setSample (channel, i,
                              0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * i / rate));

    size_t piece = 0;
    for (int start = 0; start < total;)
    {
        if (start == changeAt)
        {
            if (announced)
                engine.beginProgramChange();
            engine.setPitch (0.0f);
        }
        int length = juce::jmin (pieces[piece++ % pieces.size()], total - start);
        if (start < changeAt)
            length = juce::jmin (length, changeAt - start);

        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, length);
        engine.process (block);
        start += length;
    }
    return signal;
}

class ProgramChange : public EngineFixture
{};
} // namespace

// Chosen while grains play an octave up, a program at unison is heard at unison within a few
// hundredths of a second: without the change, grains a second long would play the octave for
// up to another second, each until its loop came round.
TEST_F (ProgramChange, TheOldGrainsGiveWayToTheNewValuesAtOnce)
{
    const int changeAt = (int) (1.5 * rate);
    const int settle = (int) (0.045 * rate); // closing, waiting for a pass, opening
    const int total = changeAt + settle + toneAnalysis::fftSize;

    for (const bool announced : { true, false })
    {
        SCOPED_TRACE (announced ? "announced" : "values alone");
        playOctaveUp (engine);
        prepare (rate, 512);

        const auto output = render (engine, { 512 }, total, changeAt, announced);

        const float* left = output.getReadPointer (0, changeAt + settle);
        const std::vector<float> after (left, left + toneAnalysis::fftSize);
        const double octave = toneAnalysis::amplitudeAt (after, 2.0 * toneHz / rate);
        const double unison = toneAnalysis::amplitudeAt (after, toneHz / rate);
        const double octaveDecibels = toneAnalysis::decibels (octave / unison);
        std::printf ("%s: the octave %.1f dB against the unison\n", announced ? "announced" : "values alone",
                     octaveDecibels);

        if (announced)
            EXPECT_LT (octaveDecibels, -60.0);
        else
            EXPECT_GT (octaveDecibels, -20.0); // what the announcement saves us from
    }
}

// A host that chooses a program before playing (while it loads a project, say) changes nothing
// of what is then heard: there is nothing old to fade out.
TEST_F (ProgramChange, BeforeTheFirstBlockChangesNothing)
{
    const int total = (int) (0.5 * rate);
    DRGrainEngine plain;
    plain.prepare (rate, 512);
    plain.seedRandom (1);
    const auto expected = render (plain, { 512 }, total, -1);

    engine.beginProgramChange();
    prepare (rate, 512);
    engine.beginProgramChange();
    const auto output = render (engine, { 512 }, total, -1);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < total; ++i)
            ASSERT_EQ (output.getSample (channel, i), expected.getSample (channel, i)) << channel << ", " << i;
}

// A change that arrives at the same sample sounds the same however the host cuts the blocks
// around it.
TEST_F (ProgramChange, SoundsTheSameWhateverTheBlocks)
{
    const int changeAt = (int) (0.75 * rate) + 100;
    const int total = (int) (1.5 * rate);

    playOctaveUp (engine);
    prepare (rate, 4096);
    const auto reference = render (engine, { 4096 }, total, changeAt);

    for (const auto& pieces : std::vector<std::vector<int>> { { 1 }, { 64 }, { 512 }, { 3, 1000, 17, 1, 256 } })
    {
        SCOPED_TRACE (pieces.front());
        playOctaveUp (engine);
        prepare (rate, 4096);
        const auto output = render (engine, pieces, total, changeAt);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < total; ++i)
                ASSERT_EQ (output.getSample (channel, i), reference.getSample (channel, i)) << channel << ", " << i;
    }
}
