#include "engine/DRGrainEngine.h"

void DRGrainEngine::prepare (double newSampleRate, int maximumBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = maximumBlockSize;
    capture.prepare (newSampleRate, maximumBlockSize);
    renewalCounter = 0;
}

void DRGrainEngine::process (juce::AudioBuffer<float>&)
{
    if (capture.applyFreezeSetPoint())
        renewalCounter = 0;
}
