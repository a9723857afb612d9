/*
 * Exercises the plug-in processor as a host would and watches the result in the engine. Edits take
 * one of two routes: setReal goes through the parameter tree, while a direct parameterChanged call
 * hands over a raw value in the parameter's own units. Either way the set-points are read straight
 * afterwards through a probe, with no block processed in between, so the hand-over has to be
 * immediate. The remaining tests cover bus layouts, tail length, the floating-point mode and saved
 * state.
 */
#include "shell/DRProcessor.h"
#include "shell/DRParameterValues.h"
#include "shell/ParameterIDs.h"

#include "EngineProbes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64) || defined(__i386__)
 #include <xmmintrin.h>
 #define DRISSEL_HAS_MXCSR 1
#endif

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

Layout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    Layout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Member order matters here: the JUCE initialiser is built before the processor and outlives it,
// and engine and probe are bound to the processor's own engine, so they must come after it.
class Processor : public ::testing::Test
{
protected:
    void setReal (const juce::Identifier& id, float realValue)
    {
        auto* p = processor.parameters.getParameter (id.toString());
        // ASSERT_NE returns from this helper only, not from the calling test; it keeps a null
        // pointer from being dereferenced below, and the test then goes on with the edit not made.
        ASSERT_NE (p, nullptr);
        setPlainValue (*p, realValue);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    DRProcessor processor;
    DRGrainEngine& engine = *processor.engine;
    DRGrainEngineProbe probe { engine };
};
} // namespace

TEST_F (Processor, AcceptsOnlyStereoInAndStereoOut)
{
    const auto stereo = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.isBusesLayoutSupported (layoutOf (stereo, stereo)));

    const juce::AudioChannelSet refused[] = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled(),
                                              juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::quadraphonic() };
    // Each refused set is tried on one side with stereo on the other, so a check that looked at
    // just the input or just the output would fail.
    for (const auto& other : refused)
    {
        EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf (other, stereo))) << other.getDescription();
        EXPECT_FALSE (processor.isBusesLayoutSupported (layoutOf (stereo, other))) << other.getDescription();
    }

    EXPECT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST_F (Processor, IdentityProgramsMidiAndTail)
{
    EXPECT_EQ (processor.getName(), "Drissel");
    // Grains, feedback and reverb ring on after the input stops; frozen, the sound never ends.
    EXPECT_GT (processor.getTailLengthSeconds(), 2.0);
    EXPECT_LT (processor.getTailLengthSeconds(), 60.0);
    setReal (ParameterIDs::freeze, 1.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), std::numeric_limits<double>::infinity());
    // Freeze goes off again before Mix drops to zero, so the zero tail is down to the mix alone
    // and does not depend on which of the two would win.
    setReal (ParameterIDs::freeze, 0.0f);
    setReal (ParameterIDs::mix, 0.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.editorWidth, 550);

    // The factory bank is the program list (PresetBankTest.cpp); a new instance is at "Default".
    EXPECT_GT (processor.getNumPrograms(), 1);
    processor.changeProgramName (0, "renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST_F (Processor, BlockRestoresTheCallersFloatingPointControlWord)
{
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;

#if DRISSEL_HAS_MXCSR
    const auto original = _mm_getcsr();
    // A caller with flush-to-zero and denormals-are-zero off, and one with them on.
    for (unsigned int callerWord : { original & ~0x8040u, original | 0x8040u })
    {
        _mm_setcsr (callerWord);
        processor.processBlock (buffer, midi);
        const auto after = _mm_getcsr();
        _mm_setcsr (original);
        // The mask drops the low six bits, which arithmetic in the block may set; 0x0040 lies just
        // above them and stays in the comparison.
        EXPECT_EQ (after & ~0x3Fu, callerWord & ~0x3Fu); // ignore the sticky exception flags
    }
#else
    GTEST_SKIP() << "no MXCSR on this processor";
#endif
}

TEST_F (Processor, ParameterEditsReachTheSetPoints)
{
    setReal (ParameterIDs::freeze, 1.0f);
    EXPECT_TRUE (probe.frozen);
    setReal (ParameterIDs::reverse, 1.0f);
    EXPECT_TRUE (probe.reverse);
    setReal (ParameterIDs::grainCount, 12.0f);
    EXPECT_EQ (probe.grainCount, 12);
    setReal (ParameterIDs::size, 500.0f);
    EXPECT_NEAR (probe.grainSizeMs, 500.0f, 1.0e-3f);
    // Pitch is edited on a -1..1 scale and held as a 0..1 position: (-0.5 + 1) / 2 = 0.25.
    setReal (ParameterIDs::pitch, -0.5f);
    EXPECT_NEAR (probe.pitch, 0.25f, 1.0e-6f);
    setReal (ParameterIDs::pitchMode, 3.0f);
    EXPECT_EQ (probe.pitchMode, 3);
    setReal (ParameterIDs::pitchDirection, 2.0f);
    EXPECT_EQ (probe.pitchDirection, DRPitchDirection::up);
    setReal (ParameterIDs::pitchDirection, 1.0f);
    EXPECT_EQ (probe.pitchDirection, DRPitchDirection::down);
    setReal (ParameterIDs::pitchDirection, 0.0f);
    EXPECT_EQ (probe.pitchDirection, DRPitchDirection::both);
    setReal (ParameterIDs::pitchRand, 0.75f);
    EXPECT_NEAR (probe.pitchRandom, 0.75f, 1.0e-6f);
    setReal (ParameterIDs::shape, 0.0f);
    EXPECT_EQ (probe.shape, DRWindowShape::rectangle);
    setReal (ParameterIDs::feedback, 0.3f);
    EXPECT_NEAR (probe.feedback, 0.3f, 1.0e-6f);
    setReal (ParameterIDs::space, 0.9f);
    EXPECT_NEAR (probe.spaceProportion, 0.9f, 1.0e-6f);
    setReal (ParameterIDs::mix, 0.4f);
    EXPECT_NEAR (probe.mixProportion, 0.4f, 1.0e-6f);
}

TEST_F (Processor, SetPointRulesForRawValues)
{
    struct
    {
        const char* id;
        float value;
        std::function<void()> check;
    } cases[] = {
        { "Freeze", 0.5f, [&] { EXPECT_FALSE (probe.frozen); } },
        { "Freeze", 0.51f, [&] { EXPECT_TRUE (probe.frozen); } },
        { "Reverse", 0.5f, [&] { EXPECT_FALSE (probe.reverse); } },
        { "Grain Count", 2.5f, [&] { EXPECT_EQ (probe.grainCount, 2); } },
        { "Grain Count", 3.5f, [&] { EXPECT_EQ (probe.grainCount, 4); } },
        { "Pitch Mode", 2.5f, [&] { EXPECT_EQ (probe.pitchMode, 2); } },
        { "Shape", 1.4f, [&] { EXPECT_EQ (probe.shape, DRWindowShape::noAttackExpDecay); } },
        { "Pitch Direction", 1.0f, [&] { EXPECT_EQ (probe.pitchDirection, DRPitchDirection::down); } },
        { "Pitch Direction", 3.0f, [&] { EXPECT_EQ (probe.pitchDirection, DRPitchDirection::down); } }, // ignored
        { "Pitch Direction", -1.0f, [&] { EXPECT_EQ (probe.pitchDirection, DRPitchDirection::down); } }, // ignored
        { "Space", 1.5f, [&] { EXPECT_EQ (probe.spaceProportion, 1.0f); } },
        { "Space", -0.5f, [&] { EXPECT_EQ (probe.spaceProportion, 0.0f); } },
        { "Mix", -0.2f, [&] { EXPECT_EQ (probe.mixProportion, 0.0f); } },
        { "Mix", 1.7f, [&] { EXPECT_EQ (probe.mixProportion, 1.0f); } },
        { "Pitch", 1.0f, [&] { EXPECT_EQ (probe.pitch, 1.0f); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " = " + juce::String (c.value));
        processor.parameterChanged (c.id, c.value);
        c.check();
    }
}

TEST_F (Processor, AnUnknownParameterChangesNoSetPoint)
{
    const auto before = probe.setPoints();
    // Between them, the two values would move every set-point from its default, were they
    // routed to it.
    for (const float value : { 0.75f, 2.2f })
    {
        processor.parameterChanged ("Unknown", value);
        EXPECT_EQ (probe.setPoints(), before) << value;
    }
}

TEST_F (Processor, InitialSetPointsEqualTheParameterDefaults)
{
    // A parameter keeps its default as a 0..1 value: read back in its units, a skewed range
    // such as "Size" lands within float precision of it, not on it.
    const auto defaultOf = [this] (const juce::Identifier& id)
    {
        auto* p = processor.parameters.getParameter (id.toString());
        return p->convertFrom0to1 (p->getDefaultValue());
    };

    // No edit and no block comes before these checks, so the engine must already hold the defaults
    // once the processor is constructed.
    EXPECT_EQ (probe.frozen, defaultOf (ParameterIDs::freeze) > 0.5f);
    EXPECT_EQ (probe.reverse, defaultOf (ParameterIDs::reverse) > 0.5f);
    EXPECT_EQ (probe.grainCount, juce::roundToInt (defaultOf (ParameterIDs::grainCount)));
    EXPECT_FLOAT_EQ (probe.grainSizeMs, defaultOf (ParameterIDs::size));
    EXPECT_EQ (probe.shape, windowShapeFromIndex (juce::roundToInt (defaultOf (ParameterIDs::shape))));
    EXPECT_FLOAT_EQ (probe.feedback, defaultOf (ParameterIDs::feedback));
    EXPECT_EQ (probe.pitchMode, juce::roundToInt (defaultOf (ParameterIDs::pitchMode)));
    // The parameter's default is in -1..1 units, so it goes through the position mapping before it
    // is compared.
    EXPECT_FLOAT_EQ (probe.pitch, DRPitchTables::positionOf (defaultOf (ParameterIDs::pitch)));
    EXPECT_FLOAT_EQ (probe.pitchRandom, defaultOf (ParameterIDs::pitchRand));
    EXPECT_EQ (probe.pitchDirection.load(),
               pitchDirectionFromIndex (juce::roundToInt (defaultOf (ParameterIDs::pitchDirection))).value());
    EXPECT_FLOAT_EQ (probe.spaceProportion, defaultOf (ParameterIDs::space));
    EXPECT_FLOAT_EQ (probe.mixProportion, defaultOf (ParameterIDs::mix));
}

TEST_F (Processor, StateRoundTripsParametersAndEditorWidth)
{
    setReal (ParameterIDs::size, 640.0f);
    setReal (ParameterIDs::pitchMode, 2.0f);
    setReal (ParameterIDs::mix, 0.8f);
    processor.editorWidth = 777;

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    // This instance is never prepared: loading a state must work before prepareToPlay, and what
    // differs from the defaults can only have come from the saved bytes.
    DRProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored.editorWidth, 777);
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        EXPECT_FLOAT_EQ (restored.parameters.getParameter (ranged->getParameterID())->getValue(), p->getValue())
            << ranged->getParameterID();
    }
    // The tree having the right values is not enough; the probe shows that the load also passed
    // them on to the engine.
    const DRGrainEngineProbe restoredProbe { *restored.engine };
    EXPECT_EQ (restoredProbe.pitchMode, 2);
    // Size comes back through a skewed range from its stored value, so this allows more error than
    // the direct edits do.
    EXPECT_NEAR (restoredProbe.grainSizeMs, 640.0f, 1.0e-2f);
}
