#include "engine/DRCaptureBuffer.h"
#include "engine/DRRateScale.h"
#include "engine/DRRingResampler.h"
#include "engine/DRSoftCeiling.h"

#include <cmath>

namespace
{
// The fades of the recording when Freeze goes on or off, counted at 48 kHz: they stay in the
// capture, where grains play them once the write head has moved on, a grain pitched up in a
// quarter of their samples.
constexpr int recordRampSamples = 512;

// What is recorded above full scale is bent softly towards twice full scale. With strong
// feedback the loop through the grains has no bound of its own; this gives it one, and
// leaves everything at or below full scale untouched.
constexpr DRSoftCeiling recordCeiling { 1.0f, 2.0f };
} // namespace

void DRCaptureBuffer::prepare (double newSampleRate, int blockSize)
{
    const int length = juce::roundToInt (newSampleRate);
    appliedFrozen = frozen.load();

    const bool holdsFrozenAudio = appliedFrozen && buffer.getNumChannels() == 2 && buffer.getNumSamples() > 0;
    // A ring of unknown rate holds one second.
    const double recordedRate = sampleRate > 0.0 ? sampleRate : (double) buffer.getNumSamples();

    if (! holdsFrozenAudio)
    {
        buffer.setSize (2, length);
        buffer.clear();
        writePosition = 0;
    }
    else if (buffer.getNumSamples() != length)
    {
        // The frozen sound is the user's: at another rate it becomes one second at this one.
        convertRing (buffer, writePosition, recordedRate, newSampleRate);
    }

    sampleRate = newSampleRate;
    recordGain.reset (recordRampSamples * rateScaleFor (newSampleRate));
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
    for (int channel = 0; channel < 2; ++channel)
        recordCeiling.apply (scratch.getWritePointer (channel), n);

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

juce::String DRCaptureBuffer::toBase64Wav() const
{
    return DRCaptureWav::encode (buffer, sampleRate);
}

void DRCaptureBuffer::loadFromBase64Wav (const juce::String& text)
{
    auto decoded = DRCaptureWav::decode (text);
    install (decoded);
}

void DRCaptureBuffer::install (DRCaptureWav::Decoded& decoded)
{
    switch (decoded.outcome)
    {
        case DRCaptureWav::Outcome::notBase64:  buffer.clear(); break;
        case DRCaptureWav::Outcome::unreadable:
        case DRCaptureWav::Outcome::empty:      break;
        case DRCaptureWav::Outcome::decoded:
            std::swap (buffer, decoded.samples);
            sampleRate = decoded.sampleRate;
            setWritePositionWrapped (writePosition);
            break;
    }
}

void DRCaptureBuffer::holdFrozen()
{
    frozen = true;
    appliedFrozen = true;
    recordGain.setCurrentAndTargetValue (0.0f);
}

void DRCaptureBuffer::setWritePositionWrapped (juce::int64 position)
{
    const auto length = (juce::int64) buffer.getNumSamples();
    if (length == 0)
    {
        writePosition = 0;
        return;
    }
    position %= length;
    writePosition = (int) (position < 0 ? position + length : position);
}
