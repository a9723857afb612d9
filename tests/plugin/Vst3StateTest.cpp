// The built VST3 bundle through the raw VST3 interfaces, as a host loading projects meets it:
// damaged saved states through IComponent::setState, how the parameters are presented, and the
// values on/off parameters hold after a restore.
#include "DamagedStates.h"
#include "Vst3Instance.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int numParameters = 12;

std::string narrow (const String128 text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += (char) text[i];
    return result;
}

// The twelve parameters as the host's generic view shows them.
std::vector<std::string> parameterTexts (IEditController& controller)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < numParameters; ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        String128 text {};
        controller.getParamStringByValue (info.id, controller.getParamNormalized (info.id), text);
        texts.push_back (narrow (info.title) + "=" + narrow (text));
    }
    return texts;
}

bool findBypass (IEditController& controller, ParamID& id)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        if (controller.getParameterInfo (i, info) == kResultOk && (info.flags & ParameterInfo::kIsBypass) != 0)
        {
            id = info.id;
            return true;
        }
    }
    return false;
}

bool isBypassed (IEditController& controller)
{
    ParamID bypass = 0;
    return findBypass (controller, bypass) && controller.getParamNormalized (bypass) >= 0.5;
}

class Vst3State : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ (bundle.error, ""); }

    Vst3Bundle bundle { DRISSEL_VST3_BUNDLE };
};
} // namespace

// Settings moved away from their defaults and the host's bypass on, saved; then each damage of
// the wrapper's trailer restored into a fresh instance. Every call must come back (a crash or a
// hang fails the test), must not switch bypass on from damaged data, and where the plug-in's own
// part is whole its settings must come back.
TEST_F (Vst3State, DamagedTrailersNeverCrashHangOrLoseTheSettings)
{
    StateBytes good;
    std::vector<std::string> saved;
    {
        Vst3Instance original (*bundle.factory);
        ASSERT_EQ (original.error, "");
        auto& controller = *original.controller;
        for (int32 i = 0; i < numParameters; ++i)
        {
            ParameterInfo info {};
            controller.getParameterInfo (i, info);
            controller.setParamNormalized (info.id, controller.getParamNormalized (info.id) < 0.5 ? 0.8 : 0.15);
        }
        ParamID bypass = 0;
        ASSERT_TRUE (findBypass (controller, bypass));
        controller.setParamNormalized (bypass, 1.0);
        good = original.saveState();
        saved = parameterTexts (controller);
    }

    {
        Vst3Instance whole (*bundle.factory);
        EXPECT_EQ (whole.loadState (good), kResultOk);
        EXPECT_EQ (parameterTexts (*whole.controller), saved);
        EXPECT_TRUE (isBypassed (*whole.controller)) << "the undamaged trailer is still read";
    }

    const auto damaged = damageTrailer (good);
    ASSERT_GE (damaged.size(), 20u) << "the saved state ends in the wrapper's trailer";
    for (const auto& state : damaged)
    {
        SCOPED_TRACE (state.name);
        Vst3Instance instance (*bundle.factory);
        ASSERT_EQ (instance.error, "");
        instance.loadState (state.bytes);
        if (state.pluginPartIntact)
        {
            EXPECT_EQ (parameterTexts (*instance.controller), saved);
        }
        EXPECT_EQ (isBypassed (*instance.controller), state.trailerIntact);
    }
}

// Choices as lists, every parameter with a countable number of values with its steps.
TEST_F (Vst3State, ParametersArePresentedAsHostsExpect)
{
    struct Presentation { const char* title; int32 stepCount; bool list; };
    const Presentation expected[numParameters] = {
        { "Freeze", 1, false },         { "Reverse", 1, false },    { "Grain Count", 64, false },
        { "Size", 0, false },           { "Pitch Mode", 4, true },  { "Pitch", 0, false },
        { "Pitch Direction", 2, true }, { "Pitch Rand", 0, false }, { "Shape", 3, true },
        { "Feedback", 0, false },       { "Space", 0, false },      { "Mix", 0, false },
    };

    Vst3Instance instance (*bundle.factory);
    ASSERT_EQ (instance.error, "");
    for (int32 i = 0; i < numParameters; ++i)
    {
        ParameterInfo info {};
        ASSERT_EQ (instance.controller->getParameterInfo (i, info), kResultOk);
        SCOPED_TRACE (narrow (info.title));
        EXPECT_EQ (narrow (info.title), expected[i].title);
        EXPECT_EQ (info.stepCount, expected[i].stepCount);
        EXPECT_EQ ((info.flags & ParameterInfo::kIsList) != 0, expected[i].list);
    }
}

// Whatever value a host sends an on/off parameter (automation curves, a validator's random
// values), it holds exactly 0 or 1: at once, after its state is restored over the opposite
// value, and after a restore over another value of the same meaning (which the restore leaves
// in place).
TEST_F (Vst3State, OnOffParametersHoldZeroOrOneAfterAnyRestore)
{
    Vst3Instance instance (*bundle.factory);
    ASSERT_EQ (instance.error, "");
    auto& controller = *instance.controller;
    std::vector<ParamID> onOff;
    for (int32 i = 0; i < numParameters; ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        if (narrow (info.title) == "Freeze" || narrow (info.title) == "Reverse")
            onOff.push_back (info.id);
    }
    ASSERT_EQ (onOff.size(), 2u);

    for (const ParamValue value : { 8.96e-05, 0.2696, 0.4999, 0.5, 0.73, 0.99999 })
    {
        const ParamValue legal = value >= 0.5 ? 1.0 : 0.0;
        const ParamValue sameMeaning = value >= 0.5 ? 0.6 : 0.3;
        SCOPED_TRACE (value);

        for (const auto id : onOff)
            controller.setParamNormalized (id, value);
        for (const auto id : onOff)
            EXPECT_EQ (controller.getParamNormalized (id), legal);

        const auto saved = instance.saveState();
        for (const ParamValue before : { 1.0 - value, sameMeaning })
        {
            for (const auto id : onOff)
                controller.setParamNormalized (id, before);
            instance.loadState (saved);
            for (const auto id : onOff)
                EXPECT_EQ (controller.getParamNormalized (id), legal) << "restored over " << before;
        }
    }
}
