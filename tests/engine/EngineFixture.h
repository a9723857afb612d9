#pragma once

#include "BufferChecks.h"
#include "EngineProbes.h"
#include "engine/DRGrainEngine.h"

#include <gtest/gtest.h>

#include <cmath>

// An engine prepared at a given rate and block size, seeded so that every run is the same,
// with helpers to feed it test signals.
class EngineFixture : public ::testing::Test
{
protected:
    void prepare (double rate = 48000.0, int block = 512, juce::int64 seed = 1)
    {
        sampleRate = rate;
        blockSize = block;
        engine.prepare (rate, block);
        engine.seedRandom (seed);
        buffer.setSize (2, block);
    }

    // Fills the block with a stereo sine that continues from block to block.
    void fillSine (juce::AudioBuffer<float>& target, float frequency, float amplitude = 0.5f)
    {
        for (int i = 0; i < target.getNumSamples(); ++i, ++sineSample)
        {
            const float value = amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * frequency
                                                      * (float) ((double) sineSample / sampleRate));
            target.setSample (0, i, value);
            target.setSample (1, i, value);
        }
    }

    void fillNoise (juce::AudioBuffer<float>& target, float amplitude = 1.0f)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < target.getNumSamples(); ++i)
                target.setSample (channel, i, amplitude * (2.0f * noise.nextFloat() - 1.0f));
    }

    void processSineBlocks (int count, float frequency = 220.0f)
    {
        for (int b = 0; b < count; ++b)
        {
            fillSine (buffer, frequency);
            engine.process (buffer);
        }
    }

    // The window of the "Shape" choice with this index.
    static DRWindowShape windowShape (int index) { return static_cast<DRWindowShape> (index); }

    static float peakOf (const juce::AudioBuffer<float>& b)
    {
        return b.getMagnitude (0, b.getNumSamples());
    }

    double sampleRate = 48000.0;
    int blockSize = 512;
    juce::int64 sineSample = 0;
    juce::Random noise { 42 };
    DRGrainEngine engine;
    DRGrainEngineProbe probe { engine };
    juce::AudioBuffer<float> buffer;
};
