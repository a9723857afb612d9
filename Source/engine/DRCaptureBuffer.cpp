#include "engine/DRCaptureBuffer.h"

namespace
{
constexpr int recordRampSamples = 512;
}

void DRCaptureBuffer::prepare (double newSampleRate, int blockSize)
{
    const int length = juce::roundToInt (newSampleRate);
    appliedFrozen = frozen.load();

    // A frozen recording survives a re-prepare only if it still holds exactly one second.
    if (! appliedFrozen || buffer.getNumSamples() != length || buffer.getNumChannels() != 2)
    {
        buffer.setSize (2, length);
        buffer.clear();
        writePosition = 0;
    }

    sampleRate = newSampleRate;
    recordGain.reset (recordRampSamples);
    recordGain.setCurrentAndTargetValue (appliedFrozen ? 0.0f : 1.0f);
    scratch.setSize (2, blockSize, true, false, true);
}

bool DRCaptureBuffer::applyFreezeSetPoint()
{
    const bool wanted = frozen.load();
    if (wanted == appliedFrozen)
        return false;

    appliedFrozen = wanted;
    recordGain.setTargetValue (wanted ? 0.0f : 1.0f);
    return true;
}

void DRCaptureBuffer::write (const juce::AudioBuffer<float>& block)
{
    if (! isRecording())
        return;

    scratch.makeCopyOf (block, true);
    const int n = scratch.getNumSamples();
    recordGain.applyGain (scratch, n);

    const int length = buffer.getNumSamples();
    int done = 0;

    while (done < n)
    {
        const int chunk = juce::jmin (n - done, length - writePosition);
        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, writePosition, scratch, channel, done, chunk);

        done += chunk;
        writePosition = (writePosition + chunk) % length;
    }
}
