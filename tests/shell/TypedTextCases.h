// What a user types for a parameter and what the parameter then shows, shared by the tests
// that read text through the parameter objects and through the VST3 interface.
#pragma once

struct TypedTextCase
{
    const char* parameter;
    int pitchMode;          // the "Pitch Mode" index to set first, or -1 to leave it
    const char* typed;
    const char* shown;
};

constexpr TypedTextCase typedTextCases[] = {
    { "Feedback",        -1, "50%",        "50%" },
    { "Feedback",        -1, "50",         "50%" },
    { "Feedback",        -1, " 50 % ",     "50%" },
    { "Feedback",        -1, "12.5%",      "12%" },
    { "Feedback",        -1, "250%",       "100%" },
    { "Space",           -1, "20%",        "20%" },
    { "Mix",             -1, "20",         "20%" },
    { "Mix",             -1, "0%",         "0%" },
    { "Pitch Rand",      -1, "75%",        "75%" },
    { "Size",            -1, "250ms",      "250ms" },
    { "Size",            -1, "250 ms",     "250ms" },
    { "Size",            -1, "250",        "250ms" },
    { "Size",            -1, "0.5 s",      "500ms" },
    { "Size",            -1, "5",          "30ms" },
    { "Size",            -1, "1000ms",     "1000ms" },
    { "Pitch",            1, "+12",        "+12" },
    { "Pitch",            1, "12",         "+12" },
    { "Pitch",            1, "-24",        "-24" },
    { "Pitch",            1, "0",          "0" },
    { "Pitch",            1, "5",          "0" },
    { "Pitch",            1, "7",          "+12" },
    { "Pitch",            2, "+7",         "+7" },
    { "Pitch",            2, "-14",        "-14" },
    { "Pitch",            0, "+5",         "+5" },
    { "Pitch",            0, "-23",        "-23" },
    { "Pitch",            3, "+4",         "+4" },
    { "Pitch",            4, "+3",         "+3" },
    { "Pitch",            1, "12 st",      "+12" },
    { "Pitch",            1, "12st",       "+12" },
    { "Pitch",            1, "-12 semitones", "-12" },
    { "Pitch",            1, "+6",         "+12" },  // a tie goes up, as a drag snaps
    { "Pitch",            1, "-6",         "0" },
    { "Pitch",            1, "+30",        "+24" },
    { "Pitch",            2, "+12",        "+14" },
    { "Pitch",            2, "+10",        "+7" },
    { "Pitch",            3, "+1",         "+2" },
    { "Pitch",            4, "-13",        "-12" },
    { "Grain Count",     -1, "12",         "12" },
    { "Grain Count",     -1, "0",          "0" },
    { "Grain Count",     -1, "64",         "64" },
    { "Pitch Mode",      -1, "fifths",     "fifths" },
    { "Pitch Mode",      -1, "Minor",      "minor" },
    { "Pitch Direction", -1, "right",      "right" },
    { "Shape",           -1, "rectangle",  "rectangle" },
    { "Shape",           -1, "no attack, exp decay", "no attack, exp decay" },
    { "Freeze",          -1, "On",         "On" },
    { "Freeze",          -1, "off",        "Off" },
    { "Reverse",         -1, "1",          "On" },
    { "Reverse",         -1, "no",         "Off" },
};

// Text no parameter can read: every parameter keeps the value it has.
constexpr const char* unreadableTexts[] = { "abc", "", "%", "ms", "st", "loud" };
