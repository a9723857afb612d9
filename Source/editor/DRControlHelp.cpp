/*
 * Finds the help sentence of a parameter by searching a small fixed table from the top, and gives
 * an empty string for an identifier that is not in it.
 */
#include "editor/DRControlHelp.h"

#include "shell/ParameterIDs.h"

juce::String controlHelpText (const juce::Identifier& id)
{
    struct Help
    {
        // A reference and not a copy, so the identifiers must live as long as the static table
        // that refers to them.
        const juce::Identifier& id;
        const char* text;
    };

    // Built once, at the first call. A new parameter needs a row here if its control is to have a
    // help line.
    static const Help help[] {
        { ParameterIDs::freeze, "Stops recording (with a short fade) so the grains keep playing from the second already heard" },
        { ParameterIDs::reverse, "Plays the grains backwards" },
        { ParameterIDs::grainCount, "How many grains play at once; each dot in the panel is one grain" },
        { ParameterIDs::size, "The length of each grain's loop" },
        { ParameterIDs::pitchMode,
          "The steps Pitch and Pitch Rand move in: chromatic (every semitone), octaves, fifths, major, minor" },
        { ParameterIDs::pitch, "Transposes the grains, in the steps of the pitch mode" },
        { ParameterIDs::pitchDirection,
          "Which way the random steps go: both, left (down) or right (up); the ring grows on that side" },
        { ParameterIDs::pitchRand, "The share of the grains that take random steps of the mode instead of Pitch" },
        { ParameterIDs::shape,
          "The envelope of each pass of a grain's loop: rectangle, no attack with exponential decay, smoothed triangle, "
          "linear attack with no decay" },
        { ParameterIDs::feedback, "How much of the grains goes back into the recording, for sound that keeps building on itself" },
        { ParameterIDs::space, "How much reverb the grains get" },
        { ParameterIDs::mix, "Dry/wet: 0 % is your input alone, 100 % the effect alone" },
    };

    // Comparing two identifiers compares pooled string pointers and not characters, so a plain
    // search is cheap enough.
    for (const auto& entry : help)
        if (entry.id == id)
            return entry.text;

    // describeControls passes this on as it is, which leaves the control with an empty help line.
    return {};
}
