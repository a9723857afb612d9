#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace render
{
// The usage, with the parameters listed from the processor itself, so the list and the accepted
// values follow the parameter set.
juce::String helpText (juce::AudioProcessor& processor);
} // namespace render
