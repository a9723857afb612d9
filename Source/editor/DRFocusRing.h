#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The ring that shows which control has the keyboard focus: a band in the accent colour edged
// in its dark shade, so that it shows on the grey ground, on the header and on the knobs' faces
// alike. Its thickness is a proportion of the window, so it scales with everything else.
namespace DRFocusRing
{
float thicknessFor (float windowHeight);

// The ring's centre line around a control, in the control's own coordinates. A knob is ringed
// around its face, the ring of the pitch-random control around its arc, anything else around
// its bounds, along their edge.
juce::Path outlineOf (juce::Component& control, float thickness);

void draw (juce::Graphics&, const juce::Path& outline, float thickness);
} // namespace DRFocusRing
