#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

// One of the framework's parameter classes, reading typed text with a reader of its own
// (DRValueReading.h). Text the reader cannot read leaves the value where it is, instead of
// the 0 that the framework's parsing makes of it.
template <typename Parameter>
class DRTextParameter final : public Parameter
{
public:
    // Takes text, gives the value in the parameter's own units, or nothing.
    using Reader = std::function<std::optional<float> (const juce::String&)>;

    template <typename... Arguments>
    explicit DRTextParameter (Reader readerToUse, Arguments&&... arguments)
        : Parameter (std::forward<Arguments> (arguments)...), reader (std::move (readerToUse))
    {
    }

private:
    float getValueForText (const juce::String& text) const override
    {
        if (const auto plain = reader (text))
            return this->convertTo0to1 (*plain);
        return static_cast<const juce::AudioProcessorParameter&> (*this).getValue();
    }

    Reader reader;
};
