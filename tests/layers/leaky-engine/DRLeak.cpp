#include <juce_dsp/juce_dsp.h>

#include "shell/DRProcessor.h"
