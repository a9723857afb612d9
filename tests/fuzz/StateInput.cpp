/*
 * Runs each state through one long-lived processor, plays a block of noise on top, then checks the
 * capture ring and the block, returning the first broken rule as text.
 */
#include "StateInput.h"

#include <cmath>

StateInput::StateInput()
{
    processor.prepareToPlay (48000.0, 512);
    processor.engine->seedRandom (1);
}

juce::String StateInput::apply (const std::uint8_t* data, std::size_t size)
{
    timeCall (restores, [&]
              { processor.setStateInformation (data, (int) juce::jmin (size, (std::size_t) std::numeric_limits<int>::max())); });

    // The noise is finite, within -0.5 to 0.5, so a non-finite sample found below comes from the
    // processor. processBlock works in place, so the block must be refilled before each call.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (channel, i, 0.5f * (2.0f * signal.nextFloat() - 1.0f));

    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    const auto& capture = processor.engine->getCapture();
    const int length = capture.buffer.getNumSamples();

    if (capture.buffer.getNumChannels() != 2)
        return "the ring has " + juce::String (capture.buffer.getNumChannels()) + " channels";
    if (length <= 0)
        return "the ring is empty";
    if (capture.writePosition < 0 || capture.writePosition >= length)
        return "write position " + juce::String (capture.writePosition) + " outside a ring of " + juce::String (length);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (block.getSample (channel, i)))
                return "non-finite output";

    return {};
}
