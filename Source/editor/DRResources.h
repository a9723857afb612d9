#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Fonts, icons and colours shared by every part of the editor. The fonts and drawables are
// parsed from the embedded resources on first use and kept for the life of the process, so
// every editor of every plug-in instance draws with the same objects. Message thread only.

// Light grey of the editor and of the knobs' outer ring.
inline const juce::Colour backgroundColour { 0xfff4f4f4 };
// Light cyan of the header band, the knob faces and the buttons.
inline const juce::Colour accentColour { 0xff7fe1f6 };
// The accent's dark shade, for what must stand out on the grey and on the accent itself: the
// knobs' pointers, the active direction arrows and the edge of the focus ring.
inline const juce::Colour accentShadeColour { 0xff126a7c };

// The Metropolis Regular face at the given height, with extraKerning times the height added
// after each character.
juce::Font regularFont (float height, float extraKerning);

const juce::Drawable* logoDrawable();

// Black when on, grey when off (a grey that stands out from the editor's by three to one).
const juce::Drawable* freezeIcon (bool on);
const juce::Drawable* reverseIcon (bool on);

// The pitch direction toggle's arrows, the accent's dark shade when active and grey when not (three
// to one between them), and the chevron of
// the pitch mode box.
const juce::Drawable* leftArrowIcon (bool active);
const juce::Drawable* rightArrowIcon (bool active);
const juce::Drawable* chevronIcon();
