// A state saved is the state restored: every value as saved, whatever the instance held before,
// Freeze whatever the capture holds, the program the host shows, and nothing non-finite.
#include "shell/DRPresetBank.h"
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include "SavedState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::MemoryBlock bytesOf (const juce::String& xml)
{
    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), bytes);
    return bytes;
}

juce::String savedValue (DRProcessor& p, const juce::String& id)
{
    const auto state = saved (p);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    for (auto* parameter : xml->getChildElement (0)->getChildIterator())
        if (parameter->getStringAttribute ("id") == id)
            return parameter->getStringAttribute ("value");
    return {};
}

juce::RangedAudioParameter& parameterOf (DRProcessor& p, const juce::String& id)
{
    return *p.parameters.getParameter (id);
}

class StateRoundTrip : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

// "nan" or "inf" in a project would reach the host and be saved back as such, while the host
// showed the default: the parameter takes its default, and saves it.
TEST_F (StateRoundTrip, NonFiniteValuesRestoreAndSaveTheDefault)
{
    for (const char* id : { "Size", "Mix", "Feedback", "Space", "Pitch", "Grain Count", "Shape", "Reverse" })
        for (const char* value : { "nan", "-nan", "inf", "-inf" })
        {
            SCOPED_TRACE (juce::String (id) + "=" + value);
            DRProcessor p;
            auto& parameter = parameterOf (p, id);
            parameter.setValueNotifyingHost (0.9f);
            restore (p, bytesOf (juce::String ("<state stateTag=\"Drissel\"><Drissel><PARAM id=\"") + id + "\" value=\"" + value
                                 + "\"/></Drissel></state>"));

            EXPECT_NEAR (parameter.getValue(), parameter.getDefaultValue(), 1.0e-6f);
            const auto text = savedValue (p, id);
            EXPECT_TRUE (std::isfinite (text.getFloatValue())) << text;
            EXPECT_EQ (text.getFloatValue(), parameter.convertFrom0to1 (parameter.getDefaultValue()));
        }
}

// The same state restores to the same values, and saves to the same bytes, whatever the
// instance held before: the tree used to keep a value it already held as it was, and take a
// new one to its 0-to-1 scale and back, a step of the last digit off (Size 249.99997 where the
// state said 249.99998).
TEST_F (StateRoundTrip, TheSameValuesWhateverWasLoadedBefore)
{
    // The defaults as a fresh instance saves them, and a set of values of every parameter.
    DRProcessor original;
    const auto defaults = saved (original);
    juce::Random random (21);
    for (auto* parameter : original.getParameters())
        if (parameter != original.parameters.getParameter (ParameterIDs::freeze.toString()))
            parameter->setValueNotifyingHost (random.nextFloat());
    const auto moved = saved (original);

    for (const auto* state : { &defaults, &moved })
        for (int before = 0; before < 6; ++before)
        {
            SCOPED_TRACE (before);
            DRProcessor p;
            if (before == 1)
                restore (p, moved);
            if (before == 2)
                restore (p, defaults);
            juce::Random other (before);
            if (before >= 3)
                for (auto* parameter : p.getParameters())
                    parameter->setValueNotifyingHost (other.nextFloat());

            restore (p, *state);
            EXPECT_TRUE (saved (p) == *state);
            restore (p, *state);
            EXPECT_TRUE (saved (p) == *state);
        }
}

// A host asks for the current program after a restore to show it: it is the program the state
// was saved with, not the one chosen since, and a state from before programs were saved gives
// the first. Choosing it again does not change the restored values.
TEST_F (StateRoundTrip, TheCurrentProgramComesBack)
{
    const int minorHaze = 7;
    ASSERT_STREQ (presetBank[minorHaze].name, "Minor Haze");

    DRProcessor original;
    original.setCurrentProgram (minorHaze);
    setPlainValue (original.parameters, ParameterIDs::size, 321.0f);
    const auto state = saved (original);

    for (int before : { 0, 5, minorHaze })
    {
        SCOPED_TRACE (before);
        DRProcessor p;
        p.setCurrentProgram (before);
        restore (p, state);
        EXPECT_EQ (p.getCurrentProgram(), minorHaze);
        EXPECT_EQ (p.getProgramName (p.getCurrentProgram()), "Minor Haze");
        EXPECT_NEAR (parameterOf (p, "Size").convertFrom0to1 (parameterOf (p, "Size").getValue()), 321.0f, 1.0e-3f);
        EXPECT_TRUE (saved (p) == state);
    }

    DRProcessor p;
    p.setCurrentProgram (5);
    restore (p, bytesOf ("<state stateTag=\"Drissel\"><Drissel><PARAM id=\"Size\" value=\"100\"/></Drissel></state>"));
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

// Freeze comes back on whatever the capture holds: a second of audio, the empty ring of an
// instance never prepared, or no capture at all; and on from a host's value that is on without
// being 1.
TEST_F (StateRoundTrip, FreezeComesBackWhateverTheCaptureHolds)
{
    struct Case { const char* name; bool prepared; float freezeValue; bool dropAudio; };
    const Case cases[] = {
        { "a second of audio", true, 1.0f, false },
        { "never prepared", false, 1.0f, false },
        { "on at 0.664", true, 0.664151f, false },
        { "on at 0.664, never prepared", false, 0.664151f, false },
        { "no audio element", true, 1.0f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DRProcessor original;
        if (c.prepared)
            original.prepareToPlay (44100.0, 64);
        parameterOf (original, "Freeze").setValueNotifyingHost (c.freezeValue);
        auto state = saved (original);
        if (c.dropAudio)
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
            xml->deleteAllChildElementsWithTagName ("audio");
            juce::AudioProcessor::copyXmlToBinary (*xml, state);
        }

        for (bool prepared : { false, true })
        {
            DRProcessor p;
            if (prepared)
                p.prepareToPlay (44100.0, 64);
            restore (p, state);
            EXPECT_GT (parameterOf (p, "Freeze").getValue(), 0.5f) << prepared;
            EXPECT_TRUE (p.engine->getCapture().frozen.load());
        }
    }
}

// Numbers too long for the framework's readers, which overflowed a signed integer on them
// (undefined behaviour; the fuzzer's sanitizer stops there): each is read as the nearest number
// it can stand for.
TEST_F (StateRoundTrip, NumbersTooLongForTheReadersAreReadAsTheNearestTheyStandFor)
{
    struct Case { const char* name; juce::String attributes; juce::String mix; int width; float mixValue; };
    const Case cases[] = {
        { "exponent of 15 digits", "", "0e800000011920929", 550, 0.0f },
        { "huge exponent", "", "1e99999999999", 550, 0.2f }, // infinite: the default
        { "huge negative exponent", "", "5e-99999999999", 550, 0.0f },
        { "width of 11 digits", " editorWidth=\"99999999999\"", "0.5", std::numeric_limits<int>::max(), 0.5f },
        { "width of leading zeros", " editorWidth=\"000000000000000640\"", "0.5", 640, 0.5f },
        { "negative width of 11 digits", " editorWidth=\"-99999999999\"", "0.5", std::numeric_limits<int>::min(), 0.5f },
        { "program of 11 digits", " program=\"99999999999\"", "0.5", 550, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DRProcessor p;
        restore (p, bytesOf ("<state stateTag=\"Drissel\"" + c.attributes + "><Drissel><PARAM id=\"Mix\" value=\"" + c.mix
                             + "\"/></Drissel></state>"));
        EXPECT_EQ (p.editorWidth, c.width);
        EXPECT_NEAR (parameterOf (p, "Mix").getValue(), c.mixValue, 1.0e-6f);
        EXPECT_EQ (p.getCurrentProgram(), 0);
    }
}
