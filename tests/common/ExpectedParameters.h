// The twelve parameters as a host and a user meet them, in host order: the ID (also the name the
// host shows), the range in the parameter's own units, the default and the text it shows.
// Every test that needs the whole list reads it here; it is plain C++ so that the JUCE-free
// VST3 test host can use it too.
#pragma once

struct ExpectedParameter
{
    const char* id;
    float minimum, maximum, defaultValue;
    const char* defaultText;
};

constexpr ExpectedParameter expectedParameters[] = {
    { "Freeze",          0.0f,  1.0f,    0.0f,   "Off" },
    { "Reverse",         0.0f,  1.0f,    0.0f,   "Off" },
    { "Grain Count",     0.0f,  64.0f,   64.0f,  "64" },
    { "Size",            30.0f, 1000.0f, 250.0f, "250ms" },
    { "Pitch Mode",      0.0f,  4.0f,    1.0f,   "octaves" },
    { "Pitch",           -1.0f, 1.0f,    0.0f,   "0" },
    { "Pitch Direction", 0.0f,  2.0f,    0.0f,   "both" },
    { "Pitch Rand",      0.0f,  1.0f,    0.0f,   "0%" },
    { "Shape",           0.0f,  3.0f,    2.0f,   "smoothed triangle" },
    { "Feedback",        0.0f,  1.0f,    0.5f,   "50%" },
    { "Space",           0.0f,  1.0f,    0.2f,   "20%" },
    { "Mix",             0.0f,  1.0f,    0.2f,   "20%" },
};

constexpr int numExpectedParameters = (int) (sizeof (expectedParameters) / sizeof (expectedParameters[0]));
