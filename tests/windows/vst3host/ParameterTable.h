// The plug-in's twelve parameters in host order, with the text each shows at its default.
#pragma once

struct ExpectedParameter
{
    const char* title;
    const char* defaultText;
};

constexpr ExpectedParameter expectedParameters[] = {
    { "Freeze", "Off" },
    { "Reverse", "Off" },
    { "Grain Count", "64" },
    { "Size", "250ms" },
    { "Pitch Mode", "octaves" },
    { "Pitch", "0" },
    { "Pitch Direction", "both" },
    { "Pitch Rand", "0%" },
    { "Shape", "smoothed triangle" },
    { "Feedback", "50%" },
    { "Space", "20%" },
    { "Mix", "20%" },
};

constexpr int numExpectedParameters = (int) (sizeof (expectedParameters) / sizeof (expectedParameters[0]));
