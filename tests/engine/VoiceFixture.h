#pragma once

#include "EngineProbes.h"
#include "engine/DRCaptureBuffer.h"
#include "engine/DRPlayhead.h"

#include <gtest/gtest.h>

// One grain voice over a one-second capture at 48 kHz, prepared and seeded, playing a
// rectangle window forwards at full gate, with helpers to fill the capture and render.
class VoiceFixture : public ::testing::Test
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int captureLength = 48000;

protected:

    void SetUp() override
    {
        capture.prepare (sampleRate, 512);
        voice.seedRandom (7);
        voice.prepare (sampleRate);
    }

    void fillCapture (float left, float right)
    {
        for (int i = 0; i < captureLength; ++i)
        {
            capture.buffer.setSample (0, i, left);
            capture.buffer.setSample (1, i, right);
        }
    }

    // Every sample tells where it was read from: left rises from 0 to 1 across the capture,
    // right falls from 1.
    void fillCaptureWithIndices()
    {
        for (int i = 0; i < captureLength; ++i)
        {
            capture.buffer.setSample (0, i, indexValue (i));
            capture.buffer.setSample (1, i, 1.0f - indexValue (i));
        }
    }

    static constexpr DRWindowShape allShapes[] = { DRWindowShape::rectangle, DRWindowShape::noAttackExpDecay,
                                                   DRWindowShape::smoothedTriangle, DRWindowShape::linearAttack };

    static float indexValue (int index) { return (float) index / (float) captureLength; }

    void startLoop (int start, int length, int position, int direction = 1)
    {
        state.loopStart = start;
        state.loopLength = length;
        state.position = position;
        state.direction = state.nextDirection = direction;
        state.shape = state.nextShape = DRWindowShape::rectangle;
        state.fadeIn = 0;
    }

    // The output starts out filled with a value no voice produces, so that a sample the voice
    // forgot to write stands out.
    static juce::AudioBuffer<float> unwritten (int numSamples)
    {
        juce::AudioBuffer<float> out (2, numSamples);
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (out.getWritePointer (channel), 9.0f, numSamples);
        return out;
    }

    juce::AudioBuffer<float> render (int numSamples)
    {
        auto out = unwritten (numSamples);
        voice.render ({ &out, 0, numSamples });
        return out;
    }

    // writeBlock in blocks of blockSize, concatenated.
    juce::AudioBuffer<float> play (int numSamples, int blockSize)
    {
        auto out = unwritten (numSamples);
        for (int start = 0; start < numSamples; start += blockSize)
            voice.writeBlock ({ &out, start, juce::jmin (blockSize, numSamples - start) });
        return out;
    }

    DRCaptureBuffer capture;
    DRPlayhead voice { capture };
    DRPlayheadProbe state { voice };
};
