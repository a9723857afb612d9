// The built VST3 bundle through the raw VST3 interfaces, as a host loading projects meets it:
// damaged saved states through IComponent::setState, how the parameters are presented, and the
// values on/off parameters hold after a restore.
#include "DamagedStates.h"
#include "ExpectedParameters.h"
#include "NativeVst3.h"
#include "Report.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// The twelve parameters as the host's generic view shows them.
std::vector<std::string> parameterTexts (IEditController& controller)
{
    std::vector<std::string> texts;
    for (int32 i = 0; i < numExpectedParameters; ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        texts.push_back (narrow (info.title) + "=" + parameterText (controller, info.id));
    }
    return texts;
}

bool isBypassed (IEditController& controller)
{
    const auto bypass = bypassParameterId (controller);
    return bypass != kNoParamId && controller.getParamNormalized (bypass) >= 0.5;
}

class Vst3State : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (module.isLoaded()); }

    // A fresh instance with the state handed over as a host loading a project does.
    std::unique_ptr<PluginInstance> restoredInstance (const StateBytes& state)
    {
        auto instance = module.createInstance();
        EXPECT_EQ (instance->setupError(), "");
        restoreState (*instance, state);
        return instance;
    }

    NativeVst3Module module;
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
        auto original = module.createInstance();
        ASSERT_EQ (original->setupError(), "");
        auto& controller = *original->controller.get();
        for (int32 i = 0; i < numExpectedParameters; ++i)
        {
            ParameterInfo info {};
            controller.getParameterInfo (i, info);
            controller.setParamNormalized (info.id, controller.getParamNormalized (info.id) < 0.5 ? 0.8 : 0.15);
        }
        const auto bypass = bypassParameterId (controller);
        ASSERT_NE (bypass, kNoParamId);
        controller.setParamNormalized (bypass, 1.0);
        good = saveState (*original);
        saved = parameterTexts (controller);
    }

    {
        auto whole = restoredInstance (good);
        EXPECT_EQ (parameterTexts (*whole->controller.get()), saved);
        EXPECT_TRUE (isBypassed (*whole->controller.get())) << "the undamaged trailer is still read";
    }

    const auto damaged = damageTrailer (good);
    ASSERT_GE (damaged.size(), 20u) << "the saved state ends in the wrapper's trailer";
    for (const auto& state : damaged)
    {
        SCOPED_TRACE (state.name);
        auto instance = restoredInstance (state.bytes);
        if (state.pluginPartIntact)
        {
            EXPECT_EQ (parameterTexts (*instance->controller.get()), saved);
        }
        EXPECT_EQ (isBypassed (*instance->controller.get()), state.trailerIntact);
    }
}

// Choices as lists, every parameter with a countable number of values with its steps.
TEST_F (Vst3State, ParametersArePresentedAsHostsExpect)
{
    // In host order, as in expectedParameters.
    struct Presentation { int32 stepCount; bool list; };
    const Presentation expected[numExpectedParameters] = {
        { 1, false }, { 1, false }, { 64, false }, { 0, false }, { 4, true }, { 0, false },
        { 2, true },  { 0, false }, { 3, true },   { 0, false }, { 0, false }, { 0, false },
    };

    auto instance = module.createInstance();
    ASSERT_EQ (instance->setupError(), "");
    for (int32 i = 0; i < numExpectedParameters; ++i)
    {
        ParameterInfo info {};
        ASSERT_EQ (instance->controller->getParameterInfo (i, info), kResultOk);
        SCOPED_TRACE (narrow (info.title));
        EXPECT_EQ (narrow (info.title), expectedParameters[i].id);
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
    auto instance = module.createInstance();
    ASSERT_EQ (instance->setupError(), "");
    auto& controller = *instance->controller.get();
    const std::vector<ParamID> onOff { parameterId (controller, "Freeze"), parameterId (controller, "Reverse") };

    for (const ParamValue value : { 8.96e-05, 0.2696, 0.4999, 0.5, 0.73, 0.99999 })
    {
        const ParamValue legal = value >= 0.5 ? 1.0 : 0.0;
        const ParamValue sameMeaning = value >= 0.5 ? 0.6 : 0.3;
        SCOPED_TRACE (value);

        for (const auto id : onOff)
            controller.setParamNormalized (id, value);
        for (const auto id : onOff)
            EXPECT_EQ (controller.getParamNormalized (id), legal);

        const auto saved = saveState (*instance);
        for (const ParamValue before : { 1.0 - value, sameMeaning })
        {
            for (const auto id : onOff)
                controller.setParamNormalized (id, before);
            restoreState (*instance, saved);
            for (const auto id : onOff)
                EXPECT_EQ (controller.getParamNormalized (id), legal) << "restored over " << before;
        }
    }
}

// A project reopened in a host shows the program it was saved with: the host reads it from the
// controller's program-change parameter after handing over the state. It read "Default" while
// the sound was the chosen program's.
TEST_F (Vst3State, AReopenedProjectShowsItsProgram)
{
    const auto programParameter = [] (IEditController& controller)
    {
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
        {
            ParameterInfo info {};
            if (controller.getParameterInfo (i, info) == kResultOk && (info.flags & ParameterInfo::kIsProgramChange) != 0)
                return info.id;
        }
        return kNoParamId;
    };

    StateBytes state;
    {
        auto original = module.createInstance();
        ASSERT_EQ (original->setupError(), "");
        const auto program = programParameter (*original->controller.get());
        ASSERT_NE (program, kNoParamId);
        original->controller->setParamNormalized (program, 0.5); // the eighth of fifteen
        state = saveState (*original);
    }

    auto reopened = restoredInstance (state);
    const auto program = programParameter (*reopened->controller.get());
    EXPECT_EQ (parameterText (*reopened->controller.get(), program), "Minor Haze");
    EXPECT_DOUBLE_EQ (reopened->controller->getParamNormalized (program), 0.5);
}
