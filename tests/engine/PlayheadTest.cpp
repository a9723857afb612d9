#include "VoiceFixture.h"

#include "engine/DRPitchTables.h"

#include <cmath>
#include <functional>

namespace
{
using GrainVoice = VoiceFixture;

constexpr int loopStart = 1000;
// Long enough to leave a level stretch between the two 512-sample fades, and even, so that sample
// 2400 is exactly half way through the window.
constexpr int passLength = 4800;

// The edge fades' gain, samplesIn samples from a pass's edge: the S-curve 3u^2 - 2u^3 over 512.
float edgeFade (int samplesIn)
{
    const float u = (float) samplesIn / 512.0f;
    return u * u * (3.0f - 2.0f * u);
}

struct PassCase
{
    const char* what;
    DRWindowShape shape;
    int sampleInPass;
    // The left channel's output, which is the bare gain because the capture holds 1.0 there. The
    // right channel holds 0.5 and must come out at half of this.
    float expected;
};

const PassCase passCases[] = {
    { "rectangle: first sample of the pass is silent", DRWindowShape::rectangle, 0, 0.0f },
    { "rectangle: edge fade leaves 0 with no slope", DRWindowShape::rectangle, 1, edgeFade (1) },
    { "rectangle: edge fade halfway", DRWindowShape::rectangle, 256, 0.5f },
    { "rectangle: edge fade nearly done", DRWindowShape::rectangle, 511, edgeFade (511) },
    { "rectangle: full level after the fade", DRWindowShape::rectangle, 512, 1.0f },
    { "rectangle: full level in the middle", DRWindowShape::rectangle, 2400, 1.0f },
    { "rectangle: full level up to the end fade", DRWindowShape::rectangle, 4288, 1.0f },
    { "rectangle: end fade starts", DRWindowShape::rectangle, 4289, edgeFade (511) },
    { "rectangle: last sample", DRWindowShape::rectangle, 4799, edgeFade (1) },
    { "linear attack: silent start", DRWindowShape::linearAttack, 0, 0.0f },
    { "linear attack: rises with the phase", DRWindowShape::linearAttack, 2400, 0.5f },
    { "linear attack: near full before the end fade", DRWindowShape::linearAttack, 4288, 4288.0f / 4800.0f },
    { "linear attack: end fade pulls it down", DRWindowShape::linearAttack, 4799, (4799.0f / 4800.0f) * edgeFade (1) },
    { "exp decay: silent start", DRWindowShape::noAttackExpDecay, 0, 0.0f },
    { "exp decay: after the edge fade", DRWindowShape::noAttackExpDecay, 512,
      1.0f - std::log2 (1.0f + std::sqrt (512.0f / 4800.0f)) },
    { "exp decay: silent end", DRWindowShape::noAttackExpDecay, 4799, 0.0f },
    { "smoothed triangle: top in the middle", DRWindowShape::smoothedTriangle, 2400, 1.0f },
};
} // namespace

TEST_F (GrainVoice, EveryPassIsWindowedAndFadedAtItsEdges)
{
    fillCapture (1.0f, 0.5f);

    for (const auto& c : passCases)
    {
        SCOPED_TRACE (c.what);
        startLoop (loopStart, passLength, loopStart);
        state.shape = state.nextShape = c.shape;

        // Two passes, so that the second is entered by the voice's own wrap and not by
        // startLoop().
        const auto out = render (2 * passLength);

        for (int pass = 0; pass < 2; ++pass)
        {
            const int k = pass * passLength + c.sampleInPass;
            EXPECT_NEAR (out.getSample (0, k), c.expected, 1.0e-4f) << "pass " << pass;
            EXPECT_NEAR (out.getSample (1, k), 0.5f * c.expected, 1.0e-4f) << "pass " << pass;
        }
    }
}

// A straight fade's corners are kinks, which a grain pitched up plays in fewer output samples;
// the S-curve leaves the edge and reaches full level with no slope, so the pass's steps from
// sample to sample are smallest at both ends of each fade.
TEST_F (GrainVoice, RectanglePassRisesAndFallsInAnSCurveOver512Samples)
{
    fillCapture (1.0f, 1.0f);
    startLoop (loopStart, passLength, loopStart);

    const auto out = render (passLength);

    for (int k = 0; k < 512; ++k)
    {
        ASSERT_FLOAT_EQ (out.getSample (0, k), edgeFade (k)) << k;
        ASSERT_FLOAT_EQ (out.getSample (0, passLength - 1 - k), edgeFade (k + 1)) << k;
    }

    const auto step = [&out] (int k) { return std::abs (out.getSample (0, k + 1) - out.getSample (0, k)); };
    // A straight fade steps by 1/512 all the way; the S-curve by a fortieth of that at most
    // where it leaves 0 and where it meets full level.
    for (const int k : { 0, 1, 510, 511, passLength - 512, passLength - 511, passLength - 2 })
        EXPECT_LT (step (k), 5.0e-5f) << k;
}

TEST_F (GrainVoice, StartFadeAndGateRampOver512Samples)
{
    struct RampCase
    {
        const char* what;
        std::function<void (DRPlayheadProbe&)> setUp;
        std::function<float (int)> expected;
    };

    // The ramps are one sample apart. The start fade is applied before it counts down, so sample 0
    // is silent; the gate steps first, so sample 0 is already at 511/512 and sample 511 reaches
    // zero.
    const RampCase cases[] = {
        { "a start in the middle of the loop fades in", [] (DRPlayheadProbe& v) { v.fadeIn = 512; },
          [] (int k) { return juce::jmin (1.0f, (float) k / 512.0f); } },
        { "a closing gate fades out", [] (DRPlayheadProbe& v) { v.gate.setTargetValue (0.0f); },
          [] (int k) { return juce::jmax (0.0f, 1.0f - (float) (k + 1) / 512.0f); } },
    };

    fillCapture (1.0f, 1.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        voice.prepare (sampleRate);
        // Starting half way into a long loop keeps the 1024 samples clear of both edge fades.
        // setUp comes last, so that neither prepare() nor startLoop() can undo its change.
        startLoop (loopStart, 20000, loopStart + 10000);
        c.setUp (state);

        const auto out = render (1024);

        for (int k = 0; k < 1024; ++k)
            ASSERT_NEAR (out.getSample (0, k), c.expected (k), 1.0e-5f) << "sample " << k;
        EXPECT_EQ (state.fadeIn, 0);
    }
}

TEST_F (GrainVoice, ReadsAroundTheEndOfTheCapture)
{
    fillCaptureWithIndices();
    const int start = captureLength - 1000;
    // The position is 600 samples into the loop, past the edge fade, so the capture is heard at
    // full level: 400 samples from its end, then 600 from its beginning.
    startLoop (start, passLength, captureLength - 400);

    const auto out = render (1000);

    for (int k = 0; k < 1000; ++k)
    {
        const int index = (captureLength - 400 + k) % captureLength;
        ASSERT_FLOAT_EQ (out.getSample (0, k), indexValue (index)) << k;
        ASSERT_FLOAT_EQ (out.getSample (1, k), 1.0f - indexValue (index)) << k;
    }
}

TEST_F (GrainVoice, ReverseAndShapeTakeEffectAtTheEndOfThePass)
{
    fillCaptureWithIndices();
    const int loopEnd = loopStart + passLength;
    startLoop (loopStart, passLength, loopEnd - 3);
    state.nextDirection = -1;
    state.nextShape = DRWindowShape::linearAttack;

    const auto out = render (6);

    // The pass finishes forwards, with the rectangle's end fade.
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ (out.getSample (0, k), indexValue (loopEnd - 3 + k) * edgeFade (3 - k)) << k;

    // loopStart is read once more, silently, then the voice runs backwards from the loop's end
    // with the new shape.
    EXPECT_EQ (out.getSample (0, 3), 0.0f);
    for (int k = 4; k < 6; ++k)
    {
        const int index = loopEnd - 1 - (k - 4);
        const float window = (float) (index - loopStart) / (float) passLength;
        EXPECT_NEAR (out.getSample (0, k), indexValue (index) * window * edgeFade (k - 3), 1.0e-7f) << k;
    }

    EXPECT_EQ (state.direction, -1);
    EXPECT_EQ (state.shape, DRWindowShape::linearAttack);
    EXPECT_EQ (state.position, loopEnd - 3);
}

TEST_F (GrainVoice, ARatioChangeRegroupsOnlyBeyondTheThreshold)
{
    struct RatioPair
    {
        float current, target;
        bool regroups;
    };

    // Within 0.01 nothing happens; every neighbouring pair of chromatic steps, the closest
    // ratios a grain can be asked to move between, is far enough apart to regroup.
    std::vector<RatioPair> pairs { { 1.0f, 1.0f, false }, { 1.0f, 1.009f, false }, { 1.5f, 1.491f, false } };
    const auto& chromatic = DRPitchTables::get().ratios[DRPitchTables::chromatic];
    for (size_t i = 1; i < chromatic.size(); ++i)
    {
        pairs.push_back ({ chromatic[i - 1], chromatic[i], true });
        pairs.push_back ({ chromatic[i], chromatic[i - 1], true });
    }

    fillCapture (1.0f, 1.0f);
    const int untilBoundary = 100;

    for (const auto& pair : pairs)
    {
        SCOPED_TRACE (testing::Message() << pair.current << " -> " << pair.target);
        const bool regroups = pair.regroups;

        startLoop (loopStart, passLength, loopStart + passLength - untilBoundary);
        state.regroupPending = false;
        state.currentRatio = pair.current;
        state.targetRatio = pair.target;

        const auto out = render (512);

        EXPECT_EQ (state.regroupPending, regroups);
        EXPECT_FLOAT_EQ (out.getSample (0, untilBoundary - 2), edgeFade (2));

        if (regroups)
        {
            // The rest of the block is silent, the pass's last sample included.
            EXPECT_EQ (out.getMagnitude (0, untilBoundary - 1, 512 - untilBoundary + 1), 0.0f);
            EXPECT_EQ (state.position, loopStart);

            // It stays silent and waits at the boundary until the scheduler has moved it.
            const auto waiting = play (512, 512);
            EXPECT_EQ (waiting.getMagnitude (0, 512), 0.0f);
            EXPECT_EQ (state.position, loopStart);
        }
        else
        {
            EXPECT_FLOAT_EQ (out.getSample (0, untilBoundary - 1), edgeFade (1));
            EXPECT_EQ (out.getSample (0, untilBoundary), 0.0f);
            EXPECT_FLOAT_EQ (out.getSample (0, untilBoundary + 1), edgeFade (1));
        }
    }
}

TEST_F (GrainVoice, TailFadesOutOverItsLengthWhateverTheBlockSize)
{
    for (const int blockSize : { 256, 1024 })
    {
        SCOPED_TRACE (blockSize);
        voice.prepare (sampleRate);
        // While the voice is releasing it plays this buffer, and position counts through it
        // instead of the capture. A constant level in each channel leaves just the fade to be
        // seen.
        for (int i = 0; i < DRPlayhead::tailLength; ++i)
        {
            state.tailBuffer.setSample (0, i, 0.8f);
            state.tailBuffer.setSample (1, i, 0.4f);
        }
        state.position = 0;
        state.releasing = true;

        const auto out = play (1024, blockSize);

        for (int t = 0; t < 1024; ++t)
        {
            const float gain = juce::jmax (0.0f, 1.0f - (float) t / 512.0f);
            ASSERT_NEAR (out.getSample (0, t), 0.8f * gain, 1.0e-5f) << "sample " << t;
            ASSERT_NEAR (out.getSample (1, t), 0.4f * gain, 1.0e-5f) << "sample " << t;
        }

        // The position must come to rest exactly here, whether the fade spans two blocks of 256 or
        // ends in the middle of one of 1024.
        EXPECT_EQ (state.position, DRPlayhead::tailLength);
    }
}

// A grain pitched up reads the capture faster: its start fade, its gate and its tail take more
// of the capture, so that in output samples (a group at ratio r takes r of the voice's samples
// for each) they last at least as long as at the input's pitch. At higher rates they take more
// samples again, so that they last about as long in time: a fade of 512 samples at 192 kHz is
// over in 2.7 ms, and its corners came through above 9 kHz.
TEST_F (GrainVoice, FadesLastAsLongWhateverTheRatioAndTheRate)
{
    struct FadeCase
    {
        double rate;
        float ratio;
        int voiceSamples;
    };

    const FadeCase cases[] = { { 48000.0, 0.25f, 512 },   { 48000.0, 1.0f, 512 },   { 48000.0, 1.06f, 1024 },
                               { 48000.0, 2.0f, 1024 },   { 48000.0, 2.5f, 2048 },  { 48000.0, 4.0f, 2048 },
                               { 44100.0, 1.0f, 512 },    { 44100.0, 4.0f, 2048 },  { 88200.0, 1.0f, 1024 },
                               { 96000.0, 2.0f, 2048 },   { 96000.0, 4.0f, 4096 },  { 176400.0, 1.0f, 2048 },
                               { 192000.0, 0.5f, 2048 },  { 192000.0, 4.0f, 8192 } };
    fillCapture (1.0f, 1.0f);
    capture.writePosition = 30000; // far from the loop, even with the widest margin

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, ratio " << c.ratio);
        const double outputSamplesAt48k = (double) c.voiceSamples / c.ratio * 48000.0 / c.rate;
        EXPECT_GE (outputSamplesAt48k, 0.9 * DRPlayhead::fadeLength);

        voice.prepare (c.rate);
        DRPlayhead::Grain grain { loopStart, 40000, loopStart + 5000, DRWindowShape::rectangle, 1, c.ratio, false };
        voice.start (grain, 512);
        state.pan.setCurrentAndTargetValue (0.0f); // in the middle, where the pan passes the voice unchanged
        state.panner.jumpTo (0.0f);
        ASSERT_EQ (state.fadeIn, c.voiceSamples);
        ASSERT_EQ (state.gate.getCurrentValue(), 1.0f);

        auto gate = state.gate;
        gate.setTargetValue (0.0f);
        int gateSteps = 0;
        for (; gate.isSmoothing(); ++gateSteps)
            gate.getNextValue();
        EXPECT_EQ (gateSteps, c.voiceSamples);

        const auto in = render (c.voiceSamples + 64);
        for (int k = 0; k < c.voiceSamples + 64; ++k)
            ASSERT_FLOAT_EQ (in.getSample (0, k), juce::jmin (1.0f, (float) k / (float) c.voiceSamples)) << "sample " << k;
        EXPECT_FLOAT_EQ (voice.soundingAfter (0.0f), 1.0f);

        voice.release();
        EXPECT_NEAR (voice.soundingAfter ((float) c.voiceSamples / c.ratio * 0.5f), 0.25f, 1.0e-4f) << "half way through the tail";
        const auto out = play (c.voiceSamples + 64, 100);
        for (int k = 0; k < c.voiceSamples + 64; ++k)
            ASSERT_FLOAT_EQ (out.getSample (0, k), juce::jmax (0.0f, 1.0f - (float) k / (float) c.voiceSamples)) << "sample " << k;
        EXPECT_TRUE (voice.tailHasPlayedOut());
    }
}

TEST_F (GrainVoice, ATailCutShortByAPendingRatioPlaysAndDoesNotRegroup)
{
    fillCapture (1.0f, 1.0f);
    const int untilBoundary = 100;
    startLoop (loopStart, passLength, loopStart + passLength - untilBoundary);
    // Set before release(), so that the change is already pending when the voice retires. The pass
    // would stop at its boundary for it, which leaves the tail 99 samples that can sound.
    state.targetRatio = 2.0f;

    // What the scheduler does when it retires the voice.
    voice.release();

    const auto out = play (512, 512);

    EXPECT_GT (out.getSample (0, untilBoundary - 2), 0.0f);
    EXPECT_EQ (out.getMagnitude (0, untilBoundary - 1, 512 - untilBoundary + 1), 0.0f);
    // A voice that had regrouped would be waiting at loopStart. Standing at tailLength shows that
    // it went through the whole tail, the silent part included.
    EXPECT_EQ (state.position, DRPlayhead::tailLength);
}

TEST_F (GrainVoice, AClearedTailIsSilentButStillRunsOut)
{
    // Running out depends on the samples played and not on their level, so a silent tail ends just
    // as a loud one does.
    state.tailBuffer.clear();
    state.position = 0;
    state.releasing = true;

    const auto out = play (512, 128);

    EXPECT_EQ (out.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (state.position, DRPlayhead::tailLength);
}

TEST_F (GrainVoice, LevelIsTheUnpannedPeakOfBothChannels)
{
    struct LevelCase
    {
        float left, right, pan;
        int silencedChannel;
    };

    // The louder channel is the one panned away, so a peak taken after the pan would read 0.3
    // instead of 0.8. The other channel keeps its 0.3, hence the bound of 0.2 below.
    const LevelCase cases[] = {
        { 0.8f, 0.3f, 1.0f, 0 },
        { 0.3f, 0.8f, -1.0f, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pan " << c.pan);
        voice.prepare (sampleRate);
        fillCapture (c.left, c.right);
        startLoop (loopStart, 40000, loopStart + 1000);
        state.pan.setCurrentAndTargetValue (c.pan);

        // Let the panner's 50 ms glide finish.
        play (6 * 512, 512);

        // The peak builds up from block to block until it is cleared; clearing it here measures
        // the settled block alone.
        state.peakLevel = 0.0f;
        const auto out = play (512, 512);

        EXPECT_FLOAT_EQ (state.peakLevel, 0.8f);
        EXPECT_LT (out.getMagnitude (c.silencedChannel, 0, 512), 1.0e-6f);
        EXPECT_GT (out.getMagnitude (1 - c.silencedChannel, 0, 512), 0.2f);
    }
}

TEST_F (GrainVoice, PrepareStartsTheLoopAgainOpenAndCentred)
{
    fillCapture (1.0f, 1.0f);
    startLoop (loopStart, 20000, loopStart + 5000);
    // Everything prepare() has to put back is moved off its fresh value first, and the ratio too,
    // to show that it is kept. Playing some blocks then takes the panner towards the right, so
    // that there is something to glide back from.
    state.gate.setCurrentAndTargetValue (0.0f);
    state.pan.setCurrentAndTargetValue (1.0f);
    state.regroupPending = true;
    state.randomPitch = true;
    state.currentRatio = state.targetRatio = 2.0f;
    play (4 * 512, 512);

    voice.prepare (sampleRate);

    EXPECT_EQ (state.position, loopStart);
    EXPECT_FALSE (state.regroupPending);
    EXPECT_FALSE (state.randomPitch);
    EXPECT_EQ (state.currentRatio, 2.0f) << "the ratio is the scheduler's to set";

    // Past the edge fade the right channel, which the hard-right pan left alone, is at full
    // level at once: the gate is open. The left one glides back from the old pan to the centre.
    const auto out = play (6 * 512, 512);
    // The balanced pan gives the right channel a gain of 1 all the way from hard right to the
    // centre, so the glide does not show there. The left one is checked after 3072 samples, which
    // outlast 50 ms at rates up to 61440 Hz.
    EXPECT_FLOAT_EQ (out.getSample (1, 600), 1.0f);
    EXPECT_FLOAT_EQ (out.getSample (0, 6 * 512 - 1), 1.0f);
}

// The group asks a voice for blocks of whatever length its resampler needs, which follows the
// host's blocks: the voice's samples must not. Every shape in both directions, with the gate
// and the pan gliding part of the time, a start fade and a tail, against one long block.
TEST_F (GrainVoice, PlaysTheSameSamplesWhateverTheBlocksItIsAskedFor)
{
    // With noise, a sample read from the wrong place shows, which a constant capture would hide.
    juce::Random noise (3);
    for (int i = 0; i < captureLength; ++i)
        for (int channel = 0; channel < 2; ++channel)
            capture.buffer.setSample (channel, i, noise.nextFloat() - 0.5f);

    // A short loop round the capture's end, and one long enough for the windows that are worked
    // out by segments in the middle of a pass.
    struct Loop
    {
        // The position is an index into the capture, not an offset into the loop: 47500 is 500
        // samples into the first loop, still inside its edge fade, and 27000 is 7000 into the
        // second.
        int start, length, position;
    };
    Loop loop {};

    // Plays one whole run for a given block size. It reads loop by reference, so loop must be set
    // before the call, and it seeds the voice alike each time so that runs differ in nothing but
    // their blocks.
    const auto playAll = [this, &loop] (DRWindowShape shape, int direction, int blockSize)
    {
        voice.prepare (sampleRate);
        voice.seedRandom (7);
        startLoop (loop.start, loop.length, loop.position, direction);
        state.shape = state.nextShape = shape;
        state.fadeIn = DRPlayhead::fadeLength;
        state.pan.setCurrentAndTargetValue (0.6f);

        // Voices add onto what their group's sum already holds, as the group's other voices
        // left it: a fused multiply-add there rounds differently from a multiply and an add.
        auto out = unwritten (20000);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < out.getNumSamples(); ++i)
                out.setSample (channel, i, 0.3f * std::sin (0.01f * (float) (i + channel)));
        for (int start = 0; start < out.getNumSamples();)
        {
            if (start == 4096)
                state.gate.setTargetValue (0.0f);
            if (start == 8192)
                state.gate.setTargetValue (1.0f);
            if (start == 12288)
            {
                voice.release();
            }
            // No block crosses a multiple of 4096, so start meets the three values tested above
            // exactly and each change falls on the same sample for all block sizes. In blocks of
            // 333, twelve reach 3996 and the next is cut to 100.
            const int count = juce::jmin (blockSize, 4096 - start % 4096, out.getNumSamples() - start);
            voice.addBlock ({ &out, start, count });
            start += count;
        }
        // The run ends in the tail; the next one uses the same voice and has to loop again.
        state.releasing = false;
        return out;
    };

    for (const Loop tried : { Loop { 47000, 3000, 47500 }, Loop { 20000, 15000, 27000 } })
        for (const auto shape : allShapes)
            for (const int direction : { 1, -1 })
            {
                loop = tried;
                // The longest blocks that the changes allow serve as the reference. The others
                // must match it exactly, without a tolerance.
                const auto whole = playAll (shape, direction, 4096);
                ASSERT_GT (whole.getMagnitude (0, 4096), 0.1f);
                for (const int blockSize : { 1, 7, 64, 333 })
                {
                    SCOPED_TRACE ("loop " + std::to_string (loop.length) + ", shape " + std::to_string ((int) shape) +
                                  ", direction " + std::to_string (direction) + ", blocks of " +
                                  std::to_string (blockSize));
                    const auto pieces = playAll (shape, direction, blockSize);
                    for (int i = 0; i < whole.getNumSamples(); ++i)
                        for (int channel = 0; channel < 2; ++channel)
                            ASSERT_EQ (pieces.getSample (channel, i), whole.getSample (channel, i)) << "sample " << i;
                }
            }
}
