#pragma once

// The factory bank: the programs a host lists in its preset menu, in menu order. Each holds all
// twelve parameters in their own units (milliseconds, choice indices, 0 to 1), so that choosing
// one leaves nothing of the previous sound behind. Freeze is off in every one: what a frozen
// preset would hold depends on the moment it is chosen.
//
// Plain C++ without JUCE, so that the test hosts can read the bank as the plug-in does.
//
// Choice indices: Pitch Mode 0 chromatic, 1 octaves, 2 fifths, 3 major, 4 minor; Pitch
// Direction 0 both, 1 left (down), 2 right (up); Shape 0 rectangle, 1 no attack, exp decay,
// 2 smoothed triangle, 3 linear attack, no decay.
// "Pitch" runs from -1 to 1 over the steps of its mode: step k of n lies at 2k / (n - 1) - 1,
// so the unison is 0 in every mode and one step up is 1/2 (octaves, 5 steps), 1/3 (fifths, 7),
// 1/14 (a scale degree, 29) or 1/24 (a semitone, 49).
struct DRPreset
{
    const char* name;
    const char* description;

    bool freeze, reverse;
    int grainCount;
    float sizeMs;
    int pitchMode;
    float pitch;
    int pitchDirection;
    float pitchRand;
    int shape;
    float feedback, space, mix;
};

// clang-format off
inline constexpr DRPreset presetBank[] = {
//    name, description
//        freeze reverse grains size  mode pitch        dir  rand   shape fbk    space  mix
    { "Default", "The plug-in as it starts: unison grains of a quarter second, some feedback and room, a fifth wet",
          false, false,  64,  250.0f, 1,  0.0f,          0,  0.0f,  2,    0.5f,  0.2f,  0.2f },
    { "Shimmer", "A bright octave-up halo with a long airy room over the dry signal",
          false, false,  48,  180.0f, 1,  0.5f,          2,  0.25f, 2,    0.35f, 0.55f, 0.35f },
    { "Sub Cloud", "A dark, soft cloud an octave below, slow grains spread wide",
          false, false,  40,  400.0f, 1, -0.5f,          1,  0.15f, 2,    0.5f,  0.4f,  0.75f },
    { "Spray", "Short grains scattered over every semitone two octaves either way",
          false, false,  64,   45.0f, 0,  0.0f,          0,  1.0f,  1,    0.3f,  0.35f, 0.35f },
    { "Swells", "Reversed grains that rise into each note and stop, like tape played backwards",
          false, true,   16,  800.0f, 1,  0.0f,          0,  0.0f,  1,    0.3f,  0.5f,  0.6f },
    { "Stutter", "A few hard-edged repeats of the last moments, rhythmic and almost all wet",
          false, false,   4,  120.0f, 1,  0.0f,          0,  0.0f,  0,    0.0f,  0.1f,  0.95f },
    { "Major Bloom", "Grains on the notes of a major scale around the input, a bright chord",
          false, false,  48,  300.0f, 3,  0.0f,          0,  0.6f,  2,    0.4f,  0.45f, 0.45f },
    { "Minor Haze", "Grains on the notes of a minor scale, a darker chord with a long tail",
          false, false,  48,  500.0f, 4,  0.0f,          0,  0.6f,  2,    0.5f,  0.5f,  0.45f },
    { "Fifths", "Grains a fifth up and a few higher still, an open organ-like stack",
          false, false,  48,  250.0f, 2,  1.0f / 3.0f,   2,  0.4f,  2,    0.4f,  0.35f, 0.4f },
    { "Smear", "Long grains with high feedback: the input melts into a slow pad",
          false, false,  64, 1000.0f, 1,  0.0f,          0,  0.0f,  2,    0.7f,  0.6f,  0.55f },
    { "Glitch", "Very short square grains at random semitones, few at a time",
          false, false,   8,   30.0f, 0,  0.0f,          0,  1.0f,  0,    0.2f,  0.15f, 0.35f },
    { "Echo Taps", "Plucked grains that repeat what was just played, fed back like a soft delay",
          false, false,  12,  150.0f, 1,  0.0f,          0,  0.0f,  1,    0.65f, 0.15f, 0.45f },
    { "Abyss", "Two octaves down in a vast room, a rumbling undertow",
          false, false,  32,  800.0f, 1, -1.0f,          0,  0.0f,  2,    0.3f,  0.9f,  0.6f },
    { "Blur", "A gentle thickening: unison grains that soften attacks without changing the pitch",
          false, false,  32,  500.0f, 1,  0.0f,          0,  0.0f,  2,    0.2f,  0.3f,  0.3f },
    { "Sparkle", "Tiny bright grains up to two octaves above, glinting in the room",
          false, false,  40,   60.0f, 1,  1.0f,          2,  0.5f,  1,    0.2f,  0.6f,  0.35f },
};
// clang-format on

inline constexpr int numPresets = (int) (sizeof (presetBank) / sizeof (presetBank[0]));

// The bank's values in host order (the order of the parameters), in their own units.
inline constexpr int numPresetValues = 12;
inline void presetValues (const DRPreset& preset, float (&values)[numPresetValues])
{
    const float inOrder[numPresetValues] = {
        preset.freeze ? 1.0f : 0.0f, preset.reverse ? 1.0f : 0.0f, (float) preset.grainCount, preset.sizeMs,
        (float) preset.pitchMode,    preset.pitch,                  (float) preset.pitchDirection,
        preset.pitchRand,            (float) preset.shape,          preset.feedback, preset.space, preset.mix
    };
    for (int i = 0; i < numPresetValues; ++i)
        values[i] = inOrder[i];
}
