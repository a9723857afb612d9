#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where a knob of the given size puts its dial and its text: the dial is a square centred in
// the width and in the top 60 %, the text area is the bottom 40 %. Both the rotary knob and
// the ring around the pitch knob use it, so the two stay concentric at every size.
juce::Slider::SliderLayout knobLayout (float width, float height);
