// What a host meets through the raw VST3 interfaces of the built bundle: typed values, the
// program list, and frozen projects reopened in the orders hosts use.
#include "AudioRender.h"
#include "NativeVst3.h"
#include "Report.h"
#include "../shell/TypedTextCases.h"
#include "shell/DRPresetBank.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr double savedRate = 48000.0;
constexpr double toneHz = 440.0;

void toString128 (const std::string& text, String128 out)
{
    size_t i = 0;
    for (; i < text.size() && i < 127; ++i)
        out[i] = (char16) (unsigned char) text[i];
    out[i] = 0;
}

float tone (int, long frame)
{
    return (float) (0.5 * std::sin (2.0 * 3.14159265358979323846 * toneHz * (double) frame / savedRate));
}

class Vst3Interface : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (module.isLoaded()); }

    std::unique_ptr<PluginInstance> create()
    {
        auto instance = module.createInstance();
        EXPECT_EQ (instance->setupError(), "");
        return instance;
    }

    // A project saved with Freeze on after a second and a half of a tone, without feedback
    // so that the recorded second is the tone itself.
    std::vector<char> frozenProject()
    {
        auto instance = create();
        setParameter (*instance, "Feedback", 0.0);
        EXPECT_TRUE (activate (*instance, savedRate));
        processFor (*instance, savedRate, 1.5, tone);
        setParameter (*instance, "Freeze", 1.0);
        processFor (*instance, savedRate, 0.2, tone);
        return saveState (*instance);
    }

    NativeVst3Module module;
};
} // namespace

TEST_F (Vst3Interface, TypedTextReadsBackThroughTheController)
{
    auto instance = create();
    auto& controller = *instance->controller.get();

    for (const auto& c : typedTextCases)
    {
        SCOPED_TRACE (std::string (c.parameter) + " '" + c.typed + "' in mode " + std::to_string (c.pitchMode));
        if (c.pitchMode >= 0)
            setParameter (*instance, "Pitch Mode", c.pitchMode / 4.0);

        const auto id = parameterId (controller, c.parameter);
        String128 typed {}, shown {};
        toString128 (c.typed, typed);
        ParamValue value = -1.0;
        ASSERT_EQ (controller.getParamValueByString (id, typed, value), kResultOk);
        ASSERT_EQ (controller.getParamStringByValue (id, value, shown), kResultOk);
        EXPECT_EQ (narrow (shown), c.shown);
    }

    for (const auto* title : { "Freeze", "Grain Count", "Size", "Pitch Mode", "Pitch", "Feedback", "Mix" })
    {
        const auto id = parameterId (controller, title);
        controller.setParamNormalized (id, 0.75);
        for (const auto* text : unreadableTexts)
        {
            String128 typed {};
            toString128 (text, typed);
            ParamValue value = -1.0;
            ASSERT_EQ (controller.getParamValueByString (id, typed, value), kResultOk);
            EXPECT_NEAR (value, controller.getParamNormalized (id), 1.0e-6) << title << " '" << text << "'";
        }
    }
}

// A host can send any double as a value, from its generic editor or with a block. One that is
// not finite must leave the parameter where it was: turned into a step it would drop Grain
// Count to its lowest, switch Freeze off or choose the first pitch mode.
TEST_F (Vst3Interface, NonFiniteHostValuesKeepTheLastGoodValue)
{
    const double badValues[] = { std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity() };

    for (const bool withBlock : { false, true })
    {
        SCOPED_TRACE (withBlock ? "sent with a block" : "set through the controller");
        auto instance = create();
        auto& controller = *instance->controller.get();
        ASSERT_TRUE (activate (*instance, savedRate));
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            ParameterInfo info {};
            controller.getParameterInfo (i, info);
            if (info.id != bypassParameterId (controller))
                controller.setParamNormalized (info.id, 0.75);
        }
        processFor (*instance, savedRate, 0.2, tone);
        const auto before = saveState (*instance);

        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            ParameterInfo info {};
            controller.getParameterInfo (i, info);
            const auto shown = controller.getParamNormalized (info.id);
            for (const double bad : badValues)
            {
                if (withBlock)
                {
                    ParameterChanges changes;
                    changes.add (info.id, bad);
                    ASSERT_TRUE (flushParameters (*instance, changes));
                }
                else
                {
                    controller.setParamNormalized (info.id, bad);
                }
                EXPECT_TRUE (saveState (*instance) == before) << narrow (info.title) << " sent " << bad;
                EXPECT_EQ (controller.getParamNormalized (info.id), shown) << narrow (info.title) << " sent " << bad;
            }
        }

        const auto output = processFor (*instance, savedRate, 0.1, tone);
        EXPECT_TRUE (std::isfinite (rmsOf (output[0])) && std::isfinite (rmsOf (output[1])));
    }
}

// The SDK validator's program scan wants every program named; the host's preset menu shows
// the factory bank (the programs check of the VST3 test host goes through each).
TEST_F (Vst3Interface, EveryProgramHasAName)
{
    auto instance = create();
    auto unitInfo = instance->controller.query<IUnitInfo> (IUnitInfo_iid);
    ASSERT_TRUE (unitInfo);
    ASSERT_GE (unitInfo->getProgramListCount(), 1);
    ProgramListInfo list {};
    ASSERT_EQ (unitInfo->getProgramListInfo (0, list), kResultOk);
    ASSERT_EQ (list.programCount, numPresets);
    for (int32 i = 0; i < list.programCount; ++i)
    {
        String128 name {};
        ASSERT_EQ (unitInfo->getProgramName (list.id, i, name), kResultOk);
        EXPECT_EQ (narrow (name), presetBank[i].name);
    }
}

// Hosts keep processing for the tail after the input stops, and keep a frozen sound playing.
TEST_F (Vst3Interface, ReportsATailAndAnInfiniteOneWhileFrozen)
{
    auto instance = create();
    ASSERT_TRUE (activate (*instance, savedRate));
    const auto tail = instance->processor->getTailSamples();
    EXPECT_GT (tail, (uint32) (2.0 * savedRate));
    EXPECT_NE (tail, kInfiniteTail);

    setParameter (*instance, "Freeze", 1.0);
    EXPECT_EQ (instance->processor->getTailSamples(), kInfiniteTail);
}

// A frozen project reopened and saved again, any number of times, whether the host activates
// the plug-in before or after it restores the state, comes back to the same bytes.
TEST_F (Vst3Interface, ReopeningAFrozenProjectKeepsItsBytes)
{
    const auto saved = frozenProject();
    ASSERT_FALSE (saved.empty());

    for (const bool activateFirst : { false, true })
    {
        SCOPED_TRACE (activateFirst ? "activate, restore, blocks" : "restore, activate, blocks");
        auto state = saved;
        for (int reopening = 1; reopening <= 3; ++reopening)
        {
            auto instance = create();
            if (activateFirst)
            {
                ASSERT_TRUE (activate (*instance, savedRate));
            }
            ASSERT_TRUE (restoreState (*instance, state));
            if (! activateFirst)
            {
                ASSERT_TRUE (activate (*instance, savedRate));
            }
            processFor (*instance, savedRate, 1.0, [] (int, long frame) { return 0.3f * (float) ((frame * 7919) % 200 - 100) / 100.0f; });

            state = saveState (*instance);
            ASSERT_EQ (state, saved) << "after reopening " << reopening << " time(s)";
        }
    }
}

// Loaded and saved again without ever being activated: the same bytes (the capture keeps the
// rate it was recorded at).
TEST_F (Vst3Interface, AFrozenProjectSavedBeforeActivationKeepsItsBytes)
{
    const auto saved = frozenProject();
    auto instance = create();
    ASSERT_TRUE (restoreState (*instance, saved));
    EXPECT_EQ (saveState (*instance), saved);
}

// Opened at another rate, the frozen sound still plays, whichever comes first.
TEST_F (Vst3Interface, AFrozenProjectPlaysAtAnotherRate)
{
    const auto saved = frozenProject();
    for (const double rate : { 44100.0, 96000.0 })
        for (const bool activateFirst : { false, true })
        {
            SCOPED_TRACE (std::to_string (rate) + (activateFirst ? " Hz, activate first" : " Hz, restore first"));
            auto instance = create();
            if (activateFirst)
            {
                ASSERT_TRUE (activate (*instance, rate));
            }
            ASSERT_TRUE (restoreState (*instance, saved));
            if (! activateFirst)
            {
                ASSERT_TRUE (activate (*instance, rate));
            }

            const auto output = processFor (*instance, rate, 1.0, [] (int, long) { return 0.0f; });
            EXPECT_GT (rmsOf (output[0]), 1.0e-3);
        }
}

// A host decides how to cut the audio, and may cut it differently at every start: the sound
// must not follow, at any rate (the fades and gates are longer at the higher rates and end in
// other blocks). The instance starts again for every way of cutting, from the same grains.
TEST_F (Vst3Interface, SoundIsTheSameWhateverTheHostsBlockLengths)
{
    auto instance = create();
    // Short grains at random chromatic steps in both directions, with feedback: the most the
    // scheduler does per second, and what comes back through the capture.
    setParameter (*instance, "Size", 0.0);
    setParameter (*instance, "Pitch Mode", 0.0);
    setParameter (*instance, "Pitch Rand", 1.0);
    setParameter (*instance, "Feedback", 0.6);
    setParameter (*instance, "Mix", 1.0);

    for (const double rate : { 48000.0, 88200.0, 192000.0 })
    {
        SCOPED_TRACE (std::to_string ((int) rate) + " Hz");
        const auto input = pluckedTones (rate, (int) (1.5 * rate), (int) (2.5 * rate));

        StereoSignal reference;
        ASSERT_EQ (renderAudio (*instance, input, reference, rate, 512), "");
        ASSERT_GT (rmsOf (reference, reference.length() / 2, reference.length()), 1.0e-3);

        const std::vector<std::vector<int>> cuts { { 1 }, { 7 }, { 64 }, { 1024 }, { 4096 },
                                                   { 1, 300, 17, 4096, 64, 999, 2, 513, 2048 } };
        for (const auto& lengths : cuts)
        {
            SCOPED_TRACE ("blocks of " + std::to_string (lengths.front()) + (lengths.size() > 1 ? ", ragged" : ""));
            StereoSignal output;
            ASSERT_EQ (renderAudio (*instance, input, output, rate, lengths), "");
            ASSERT_EQ (output.length(), reference.length());
            EXPECT_EQ (largestDifference (output, reference), 0.0);
        }
    }
}
