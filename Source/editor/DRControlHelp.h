#pragma once

#include <juce_core/juce_core.h>

// The one line a screen reader gives as help for the control of a parameter: what the control
// does, as the README's table of controls says it.
juce::String controlHelpText (const juce::Identifier& parameterID);
