#include "shell/DRParameterValues.h"
#include "shell/DRPresetBank.h"
#include "shell/DRProcessor.h"
#include "shell/ParameterIDs.h"

#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <thread>

// The factory bank as the host's program list: every program sets all twelve parameters to
// the bank's values, the engine follows, and a project keeps what was chosen.
namespace
{
std::array<float, numPresetValues> bankValues (int index)
{
    float values[numPresetValues];
    presetValues (presetBank[index], values);
    std::array<float, numPresetValues> result;
    std::copy (std::begin (values), std::end (values), result.begin());
    return result;
}

// Every set-point the engine takes from the parameters, in host order.
std::array<float, numPresetValues> setPointsOf (const DRGrainEngine& e)
{
    return DRGrainEngineProbe (e).setPoints();
}

juce::MemoryBlock stateOf (DRProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// The same document, with every parameter's value equal up to float rounding (a skewed range
// such as Size's does not give back exactly what it was given); both documents shown if not.
::testing::AssertionResult sameState (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto xmlOf = [] (const juce::MemoryBlock& m) { return juce::AudioProcessor::getXmlFromBinary (m.getData(), (int) m.getSize()); };
    const auto first = xmlOf (a), second = xmlOf (b);
    if (first == nullptr || second == nullptr)
        return ::testing::AssertionFailure() << "not a state";

    auto* x = first->getChildElement (0);
    auto* y = second->getChildElement (0);
    bool same = first->getNumChildElements() == second->getNumChildElements() && x != nullptr && y != nullptr
             && x->getNumChildElements() == y->getNumChildElements()
             && first->getIntAttribute ("editorWidth") == second->getIntAttribute ("editorWidth");
    for (int i = 0; same && i < x->getNumChildElements(); ++i)
    {
        const auto* p = x->getChildElement (i);
        const auto* q = y->getChildElement (i);
        const double u = p->getDoubleAttribute ("value"), v = q->getDoubleAttribute ("value");
        same = p->getStringAttribute ("id") == q->getStringAttribute ("id") && std::abs (u - v) <= 1.0e-5 * juce::jmax (1.0, std::abs (u));
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << first->toString() << "\n  differs from\n" << second->toString();
}

// The engine's set-points equal up to float rounding.
::testing::AssertionResult sameSetPoints (const DRGrainEngine& a, const DRGrainEngine& b)
{
    const auto x = setPointsOf (a), y = setPointsOf (b);
    for (size_t i = 0; i < x.size(); ++i)
        if (std::abs (x[i] - y[i]) > 1.0e-5f * juce::jmax (1.0f, std::abs (x[i])))
            return ::testing::AssertionFailure() << ParameterIDs::all[i]->toString() << ": " << x[i] << " against " << y[i];
    return ::testing::AssertionSuccess();
}

// A step off every default, so that a program must move each parameter to reach its values.
void moveEveryParameter (DRProcessor& processor)
{
    const float elsewhere[numPresetValues] = { 0.0f, 1.0f, 7.0f, 77.0f, 0.0f, -0.75f, 1.0f, 0.9f, 3.0f, 0.05f, 0.95f, 0.85f };
    for (int i = 0; i < numPresetValues; ++i)
        setPlainValue (processor.parameters, ParameterIDs::all[(size_t) i]->toString(), elsewhere[i]);
}

class PresetBank : public ::testing::TestWithParam<int>
{
protected:
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
};

std::string presetTestName (const ::testing::TestParamInfo<int>& info)
{
    return juce::String (presetBank[info.param].name).removeCharacters (" ").toStdString();
}
} // namespace

TEST (PresetBankContents, TwelveToSixteenNamedProgramsDefaultFirstNoneFrozen)
{
    EXPECT_GE (numPresets, 12);
    EXPECT_LE (numPresets, 16);
    EXPECT_STREQ (presetBank[0].name, "Default");

    std::set<juce::String> names;
    for (const auto& preset : presetBank)
    {
        const juce::String name (preset.name), description (preset.description);
        EXPECT_TRUE (names.insert (name.toLowerCase()).second) << "two presets named " << name;
        EXPECT_GE (name.length(), 3);
        EXPECT_LE (juce::StringArray::fromTokens (name, " ", "").size(), 2) << name << ": a word or two";
        EXPECT_TRUE (description.isNotEmpty() && ! description.containsAnyOf ("\t\n")) << name << ": one line";
        EXPECT_FALSE (preset.freeze) << name;
    }
}

// "Default" is the plug-in as it starts: a fresh instance's values, whatever the bank says.
TEST (PresetBankContents, DefaultIsTheFreshInstance)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor fresh;
    const auto values = bankValues (0);
    for (int i = 0; i < numPresetValues; ++i)
    {
        auto& parameter = *static_cast<juce::RangedAudioParameter*> (fresh.getParameters()[i]);
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getDefaultValue()), values[(size_t) i], 1.0e-4f) << parameter.paramID;
    }
}

TEST_P (PresetBank, SetsEveryParameterAndSetPointToTheBanksValues)
{
    const int index = GetParam();
    moveEveryParameter (processor);
    processor.setCurrentProgram (index);

    EXPECT_EQ (processor.getCurrentProgram(), index);
    EXPECT_EQ (processor.getProgramName (index), presetBank[index].name);

    const auto values = bankValues (index);
    const auto setPoints = setPointsOf (*processor.engine);

    // The same values set one by one, as the editor would.
    DRProcessor byHand;
    for (int i = 0; i < numPresetValues; ++i)
        setPlainValue (byHand.parameters, ParameterIDs::all[(size_t) i]->toString(), values[(size_t) i]);
    const auto expectedSetPoints = setPointsOf (*byHand.engine);

    for (int i = 0; i < numPresetValues; ++i)
    {
        const auto id = ParameterIDs::all[(size_t) i]->toString();
        auto& parameter = *processor.parameters.getParameter (id);
        // Exact up to the float rounding of the trip through the normalised value.
        EXPECT_NEAR (plainValueOf (parameter), values[(size_t) i], 1.0e-5f * (parameter.getNormalisableRange().end - parameter.getNormalisableRange().start)) << id;
        EXPECT_EQ (parameter.getCurrentValueAsText(), byHand.parameters.getParameter (id)->getCurrentValueAsText()) << id;
        EXPECT_EQ (processor.parameters.getRawParameterValue (id)->load(), plainValueOf (parameter)) << id << ": the tree heard of it";
        EXPECT_NEAR (setPoints[(size_t) i], expectedSetPoints[(size_t) i], 1.0e-5f * juce::jmax (1.0f, std::abs (setPoints[(size_t) i]))) << id << " in the engine";
    }
}

// A project saved after a program was chosen restores the program's values into a fresh
// instance; the bytes are those of the same values set by hand, in the format of before.
TEST_P (PresetBank, ProjectSavedAfterChoosingRestoresItsValues)
{
    const int index = GetParam();
    processor.setCurrentProgram (index);
    const auto saved = stateOf (processor);

    DRProcessor byHand;
    const auto values = bankValues (index);
    for (int i = 0; i < numPresetValues; ++i)
        setPlainValue (byHand.parameters, ParameterIDs::all[(size_t) i]->toString(), values[(size_t) i]);
    EXPECT_TRUE (sameState (saved, stateOf (byHand)));

    DRProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto* p : processor.getParameters())
        EXPECT_NEAR (p->getValue(), restored.getParameters()[p->getParameterIndex()]->getValue(), 1.0e-6f) << p->getName (32);
    EXPECT_TRUE (sameState (stateOf (restored), saved));
}

INSTANTIATE_TEST_SUITE_P (EveryPreset, PresetBank, ::testing::Range (0, numPresets), presetTestName);

TEST (PresetPrograms, ListNamesTheBankAndIgnoresWhatIsOutsideIt)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), numPresets);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    for (int i = 0; i < numPresets; ++i)
        EXPECT_EQ (processor.getProgramName (i), presetBank[i].name);
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (numPresets), "");

    processor.setCurrentProgram (2);
    const auto chosen = stateOf (processor);
    for (const int outside : { -1, numPresets, 1 << 30 })
    {
        processor.setCurrentProgram (outside);
        EXPECT_EQ (processor.getCurrentProgram(), 2);
        EXPECT_TRUE (sameState (stateOf (processor), chosen));
    }

    processor.changeProgramName (2, "renamed");
    EXPECT_EQ (processor.getProgramName (2), presetBank[2].name);
}

// A project of before: "Default" chosen anywhere gives back the values of a fresh instance,
// and a state restored after a program keeps its own values, not the program's.
TEST (PresetPrograms, DefaultAndOldProjectsComeBackAsBefore)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor fresh, stepped;
    const auto freshState = stateOf (fresh);

    moveEveryParameter (stepped);
    const auto oldProject = stateOf (stepped);
    stepped.setCurrentProgram (numPresets - 1);
    stepped.setCurrentProgram (0);
    EXPECT_TRUE (sameState (stateOf (stepped), freshState));

    stepped.setCurrentProgram (3);
    stepped.setStateInformation (oldProject.getData(), (int) oldProject.getSize());
    EXPECT_TRUE (sameState (stateOf (stepped), oldProject));
}

// A host may choose a program away from the message thread. The values are in the parameters
// and the engine at once; the tree and the host hear of them on the message thread, or at
// the latest when a project is saved or loaded.
TEST (PresetPrograms, ChosenAwayFromTheMessageThreadReachesTheTreeBeforeASave)
{
    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor, byHand;
    const int index = 4;
    const auto values = bankValues (index);
    for (int i = 0; i < numPresetValues; ++i)
        setPlainValue (byHand.parameters, ParameterIDs::all[(size_t) i]->toString(), values[(size_t) i]);

    std::thread elsewhere ([&] { processor.setCurrentProgram (index); });
    elsewhere.join();

    EXPECT_EQ (processor.getCurrentProgram(), index);
    EXPECT_TRUE (sameSetPoints (*processor.engine, *byHand.engine));
    for (int i = 0; i < numPresetValues; ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), byHand.getParameters()[i]->getValue());
    EXPECT_TRUE (sameState (stateOf (processor), stateOf (byHand)));

    // A load that follows a choice not yet announced sets every parameter it holds.
    DRProcessor loaded;
    const auto fresh = stateOf (loaded);
    std::thread again ([&] { loaded.setCurrentProgram (index); });
    again.join();
    loaded.setStateInformation (fresh.getData(), (int) fresh.getSize());
    EXPECT_TRUE (sameState (stateOf (loaded), fresh));
    DRProcessor reference;
    EXPECT_TRUE (sameSetPoints (*loaded.engine, *reference.engine));
}
