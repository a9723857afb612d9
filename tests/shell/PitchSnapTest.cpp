#include "engine/DRPitchTables.h"
#include "shell/DRParameterValues.h"

#include <gtest/gtest.h>

// The editor snaps the "Pitch" knob onto the steps of the mode that the "Pitch Mode" parameter
// holds at that moment.
TEST (PitchSnap, SnapsInTheModeTheParameterHolds)
{
    juce::AudioParameterChoice pitchMode (juce::ParameterID { "Pitch Mode", 1 }, "Pitch Mode",
                                          juce::StringArray { "chromatic", "octaves", "fifths", "major", "minor" }, 1);
    for (int mode = 0; mode < DRPitchTables::numModes; ++mode)
    {
        setPlainValue (pitchMode, (float) mode);
        for (const double value : { -0.9, -0.2, 0.1, 0.25, 0.6 })
            EXPECT_EQ (snapPitchToMode (pitchMode, value), DRPitchTables::snapToStep (mode, value))
                << "mode " << mode << " value " << value;
    }

    // Octaves and fifths put 0.25 on different steps: the mode is really read.
    setPlainValue (pitchMode, (float) DRPitchTables::octaves);
    EXPECT_EQ (snapPitchToMode (pitchMode, 0.25), 0.5);
    setPlainValue (pitchMode, (float) DRPitchTables::fifths);
    EXPECT_NEAR (snapPitchToMode (pitchMode, 0.25), 1.0 / 3.0, 1.0e-12);
}
