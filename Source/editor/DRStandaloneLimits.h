#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The sizes the editor may take inside the Standalone program's window. That window adds its
// title bar, the framework's banner that says the input is muted, and a border around the
// editor: at the editor's largest size it was taller than a 1080-line screen, and at its
// smallest the banner's text was cut off. In a host the editor keeps its own limits.
struct DRStandaloneLimits
{
    int minimumWidth, minimumHeight, maximumWidth, maximumHeight;
};

// What the Standalone window adds around the editor, in pixels: its title bar (26), the muted
// input's banner (30) and a border of 4 on every side.
inline constexpr int standaloneChromeWidth = 8, standaloneChromeHeight = 64;

// Limits at the editor's aspect ratio, between its own minimum and maximum, that leave the
// muted input's banner room for its text and keep the whole window within `screen` (a
// display's area for windows; empty when there is no display, which leaves the maximum alone).
DRStandaloneLimits standaloneLimits (juce::Rectangle<int> screen);

// The width the banner needs to show its whole text beside its button.
int mutedBannerWidth();
