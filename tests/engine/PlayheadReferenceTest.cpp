#include "InstructionSets.h"
#include "VoiceFixture.h"

#include "engine/DRWindow.h"

#include <cmath>

// The voice renders most of a pass in vectorised pieces and only the rest sample by sample.
// Whatever the split, every sample must be what the plain definition of a pass gives: the
// window at the sample's phase, the two edge fades, the start fade, the gate's level, read
// from the capture around its end, forwards or backwards.

namespace
{
// Every copy of the voice's loops the processor runs, each held to the reference.
class VoiceAgainstReference : public EachInstructionSetOf<VoiceFixture>
{
protected:
    void SetUp() override
    {
        EachInstructionSetOf<VoiceFixture>::SetUp();
        voice.useInstructionSet (GetParam());
    }
};

struct Reference
{
    int loopStart, loopLength, position, direction;
    DRWindowShape shape;
    int fadeIn;
    float level;

    // The gain of the sample at the current position, then a step on.
    float next()
    {
        const int fromStart = position - loopStart;
        const int toEnd = loopStart + loopLength - position;
        float w = windowValue ((float) fromStart / (float) loopLength, shape);

        // The edge fades: an S-curve, 3u^2 - 2u^3, of the product u of the straight fades from
        // each edge (each of them 1 beyond its 512 samples).
        const float fromStartFade = (float) juce::jmin (fromStart, DRPlayhead::fadeLength) / (float) DRPlayhead::fadeLength;
        const float toEndFade = (float) juce::jmin (toEnd, DRPlayhead::fadeLength) / (float) DRPlayhead::fadeLength;
        const float u = fromStartFade * toEndFade;
        w *= 3.0f * u * u - 2.0f * u * u * u;
        if (fadeIn > 0)
            w *= 1.0f - (float) fadeIn-- / (float) DRPlayhead::fadeLength;

        position += direction;
        if (position >= loopStart + loopLength)
            position = loopStart;
        else if (position < loopStart)
            position = loopStart + loopLength - 1;

        return w * level;
    }
};

int wrapIndex (int position)
{
    const int n = VoiceFixture::captureLength;
    return ((position % n) + n) % n;
}
} // namespace

DRISSEL_FOR_EACH_INSTRUCTION_SET (Voice, VoiceAgainstReference);

TEST_P (VoiceAgainstReference, EveryShapeDirectionAndBlockLength)
{
    fillCaptureWithIndices();

    // Loops that run over the end of the capture and one shorter than its two edge fades.
    struct LoopCase
    {
        int start, length, offset;
    };
    const LoopCase loops[] = { { captureLength - 3000, 4801, 1999 }, { 20000, 900, 450 }, { 100, 30000, 29000 } };

    for (const auto& loop : loops)
        for (const auto shape : allShapes)
            for (const int direction : { 1, -1 })
                for (const int blockLength : { 1, 7, 333, 4096 })
                    for (const float level : { 1.0f, 0.0f })
                    {
                        SCOPED_TRACE (testing::Message()
                                      << "loop " << loop.start << "+" << loop.length << " shape " << (int) shape
                                      << " direction " << direction << " block " << blockLength << " level " << level);
                        voice.prepare (sampleRate);
                        startLoop (loop.start, loop.length, loop.start + loop.offset, direction);
                        state.shape = state.nextShape = shape;
                        state.fadeIn = DRPlayhead::fadeLength;
                        state.gate.setCurrentAndTargetValue (level);

                        Reference reference { loop.start, loop.length, state.position,
                                              direction,  shape,       DRPlayhead::fadeLength,
                                              level };

                        const int total = 2 * loop.length + 700;
                        auto out = unwritten (total);
                        for (int start = 0; start < total; start += blockLength)
                            voice.render ({ &out, start, juce::jmin (blockLength, total - start) });

                        for (int k = 0; k < total; ++k)
                        {
                            const int index = wrapIndex (reference.position);
                            const float gain = reference.next();
                            ASSERT_NEAR (out.getSample (0, k), gain * indexValue (index), 1.0e-6f) << "sample " << k;
                            ASSERT_NEAR (out.getSample (1, k), gain * (1.0f - indexValue (index)), 1.0e-6f) << "sample " << k;
                        }

                        EXPECT_EQ (state.position, reference.position);
                    }
}

// What the group hears: the voice added onto what the buffer holds, panned, with its
// unpanned peak kept, equals the bare voice panned by hand.
TEST_P (VoiceAgainstReference, MixesPannedOntoTheBufferAndKeepsTheUnpannedPeak)
{
    fillCaptureWithIndices();

    for (const float panPosition : { -0.6f, 0.0f, 0.9f })
        for (const int direction : { 1, -1 })
        {
            SCOPED_TRACE (testing::Message() << "pan " << panPosition << " direction " << direction);
            constexpr int total = 3000, blockLength = 333;

            // The bare voice, rendered first from the same starting state.
            voice.prepare (sampleRate);
            startLoop (captureLength - 2000, 4000, captureLength - 1500, direction);
            state.shape = state.nextShape = DRWindowShape::smoothedTriangle;
            auto bare = unwritten (total);
            voice.render ({ &bare, 0, total });

            voice.prepare (sampleRate);
            startLoop (captureLength - 2000, 4000, captureLength - 1500, direction);
            state.shape = state.nextShape = DRWindowShape::smoothedTriangle;
            state.panner.setPan (0.0f);
            state.panner.prepare (sampleRate);
            state.pan.setCurrentAndTargetValue (panPosition);
            state.peakLevel = 0.0f;

            // Each block is added onto a constant already in the buffer.
            juce::AudioBuffer<float> mixed (2, total);
            mixed.clear();
            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (mixed.getWritePointer (channel), 0.25f, total);
            for (int start = 0; start < total; start += blockLength)
                voice.addBlock ({ &mixed, start, juce::jmin (blockLength, total - start) });

            // The balanced law's gains, glided from the centre over 50 ms, one step a sample (the
            // glide adds its step up sample by sample, hence the looser tolerance).
            const float normalised = 0.5f * (panPosition + 1.0f);
            const float targets[] = { 2.0f * juce::jmin (0.5f, 1.0f - normalised), 2.0f * juce::jmin (0.5f, normalised) };
            const int glide = juce::roundToInt (sampleRate * 0.05);

            for (int channel = 0; channel < 2; ++channel)
                for (int k = 0; k < total; ++k)
                {
                    const float progress = juce::jmin (1.0f, (float) (k + 1) / (float) glide);
                    const float gain = 1.0f + (targets[channel] - 1.0f) * progress;
                    ASSERT_NEAR (mixed.getSample (channel, k), 0.25f + gain * bare.getSample (channel, k), 1.0e-4f)
                        << "channel " << channel << " sample " << k;
                }

            EXPECT_FLOAT_EQ (state.peakLevel,
                             juce::jmax (bare.getMagnitude (0, 0, total), bare.getMagnitude (1, 0, total)));
        }
}

// Grains of 85 ms and more work the smoothed triangle's middle out by segments; where the pan
// has settled, a group's first voice writes and the others add it, panned, in one pass over
// the samples. Every sample is the bare voice times the pan's gain, in blocks of any length, and
// the peak is the bare voice's.
TEST_P (VoiceAgainstReference, MixesLongSmoothedPassesAtASettledPanAsTheBareVoicePanned)
{
    fillCaptureWithIndices();

    // Segments of 32, 64 and 128 samples; the first runs over the end of the capture.
    struct LoopCase
    {
        int start, length, offset;
    };
    const LoopCase loops[] = { { captureLength - 2500, 5000, 700 }, { 3000, 12000, 5555 }, { 2000, 41000, 19999 } };

    for (const auto& loop : loops)
        for (const int direction : { 1, -1 })
            for (const bool replacing : { true, false })
            {
                SCOPED_TRACE (testing::Message() << "loop " << loop.length << " direction " << direction
                                                 << (replacing ? " writing" : " adding"));
                const int total = loop.length + 3000;
                const auto startGrain = [&]
                {
                    voice.prepare (sampleRate);
                    startLoop (loop.start, loop.length, loop.start + loop.offset, direction);
                    state.shape = state.nextShape = DRWindowShape::smoothedTriangle;
                };

                startGrain();
                auto bare = unwritten (total);
                voice.render ({ &bare, 0, total });

                startGrain();
                constexpr float panPosition = -0.3f;
                state.panner.jumpTo (panPosition);
                state.pan.setCurrentAndTargetValue (panPosition);
                state.peakLevel = 0.0f;
                const float gains[] = { state.panner.leftGain(), state.panner.rightGain() };

                juce::AudioBuffer<float> mixed (2, total);
                for (int channel = 0; channel < 2; ++channel)
                    juce::FloatVectorOperations::fill (mixed.getWritePointer (channel), 0.25f, total);

                const int blockLengths[] = { 512, 1, 37, 1000, 200 };
                for (int start = 0, block = 0; start < total; ++block)
                {
                    const int length = juce::jmin (blockLengths[block % 5], total - start);
                    const juce::AudioSourceChannelInfo info (&mixed, start, length);
                    if (replacing)
                        voice.writeBlock (info);
                    else
                        voice.addBlock (info);
                    start += length;
                }

                for (int channel = 0; channel < 2; ++channel)
                    for (int k = 0; k < total; ++k)
                    {
                        const float panned = bare.getSample (channel, k) * gains[channel];
                        if (replacing)
                            ASSERT_EQ (mixed.getSample (channel, k), panned)
                                << "channel " << channel << " sample " << k;
                        else
                            ASSERT_NEAR (mixed.getSample (channel, k), 0.25f + panned, 1.0e-6f)
                                << "channel " << channel << " sample " << k;
                    }

                EXPECT_EQ (state.peakLevel,
                           juce::jmax (bare.getMagnitude (0, 0, total), bare.getMagnitude (1, 0, total)));
            }
}

// The peak of a settled pan's one-pass mix is folded across the vector's lanes: a loud sample
// in any lane of a step, in either direction, is the grain's level.
TEST_P (VoiceAgainstReference, KeepsTheLevelOfOneLoudSampleInAnyLaneOfTheMix)
{
    constexpr int loopStart = 3000, loopLength = 12000, offset = 5555, total = 4096;

    for (const int direction : { 1, -1 })
        for (int lane = 0; lane < 16; ++lane)
        {
            SCOPED_TRACE (testing::Message() << "direction " << direction << " lane " << lane);
            fillCapture (0.01f, 0.01f);
            const int loud = loopStart + offset + direction * (2000 + lane);
            capture.buffer.setSample (0, loud, 1.0f);

            const auto startGrain = [&]
            {
                voice.prepare (sampleRate);
                startLoop (loopStart, loopLength, loopStart + offset, direction);
                state.shape = state.nextShape = DRWindowShape::smoothedTriangle;
            };

            startGrain();
            auto bare = unwritten (total);
            voice.render ({ &bare, 0, total });

            startGrain();
            state.panner.jumpTo (0.2f);
            state.pan.setCurrentAndTargetValue (0.2f);
            state.peakLevel = 0.0f;
            juce::AudioBuffer<float> mixed (2, total);
            mixed.clear();
            voice.writeBlock ({ &mixed, 0, total });

            EXPECT_EQ (state.peakLevel, juce::jmax (bare.getMagnitude (0, 0, total), bare.getMagnitude (1, 0, total)));
        }
}
