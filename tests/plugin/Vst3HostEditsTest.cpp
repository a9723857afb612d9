// What a host learns through its component handler when the plug-in takes a value other than
// the one the host sent, or a program the host chose sets the other parameters: a host keeps its
// own copy of the values, and reads it back (pluginval restoring a state reads it right after).
#include "ExpectedParameters.h"
#include "NativeVst3.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstring>
#include <map>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Records the last value of every edit the plug-in reports.
class RecordingHandler final : public IComponentHandler
{
public:
    tresult PLUGIN_API beginEdit (ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (ParamID id, ParamValue value) override
    {
        edits[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override
    {
        restartsInsideHostCall += insideHostCall ? 1 : 0;
        return kResultOk;
    }

    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        if (std::memcmp (iid, IComponentHandler_iid, sizeof (TUID)) == 0 || std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0)
        {
            *object = this;
            return kResultOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::map<ParamID, ParamValue> edits;
    bool insideHostCall = false;
    int restartsInsideHostCall = 0;
};

ParamID programParameter (IEditController& controller)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        if (controller.getParameterInfo (i, info) == kResultOk && (info.flags & ParameterInfo::kIsProgramChange) != 0)
            return info.id;
    }
    return kNoParamId;
}
// One instance whose controller reports to a recording component handler.
class Vst3HostEdits : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded());
        instance = module.createInstance();
        ASSERT_EQ (instance->setupError(), "");
        instance->controller->setComponentHandler (&handler);
    }
    void TearDown() override
    {
        if (instance != nullptr)
            instance->controller->setComponentHandler (nullptr);
    }

    NativeVst3Module module;
    std::unique_ptr<PluginInstance> instance;
    RecordingHandler handler;
};
} // namespace

TEST_F (Vst3HostEdits, AHostLearnsAtOnceWhatAParameterTookAndWhatAProgramSet)
{
    auto& controller = *instance->controller.get();

    // An on/off parameter takes 0 or 1 of whatever the host sends, and says which.
    const auto freeze = parameterId (controller, "Freeze");
    for (const double sent : { 0.7, 0.3, 0.664151 })
    {
        handler.edits.clear();
        controller.setParamNormalized (freeze, sent);
        const double taken = sent > 0.5 ? 1.0 : 0.0;
        EXPECT_EQ (controller.getParamNormalized (freeze), taken) << sent;
        ASSERT_EQ (handler.edits.count (freeze), 1u) << sent;
        EXPECT_EQ (handler.edits[freeze], taken) << sent;
    }

    // A value taken as sent is the host's own: nothing to report.
    handler.edits.clear();
    controller.setParamNormalized (parameterId (controller, "Mix"), 0.25);
    EXPECT_TRUE (handler.edits.empty());

    // Choosing "Minor Haze" switches Freeze off and sets Size to 500 ms, among others: the host
    // hears of each value that changed.
    controller.setParamNormalized (freeze, 1.0);
    handler.edits.clear();
    const auto program = programParameter (controller);
    ASSERT_NE (program, kNoParamId);
    controller.setParamNormalized (program, 0.5);
    for (const char* title : { "Freeze", "Size", "Pitch Mode", "Mix" })
    {
        const auto id = parameterId (controller, title);
        ASSERT_EQ (handler.edits.count (id), 1u) << title;
        EXPECT_EQ (handler.edits[id], controller.getParamNormalized (id)) << title;
    }
    EXPECT_EQ (handler.edits[freeze], 0.0);
    EXPECT_EQ (parameterText (controller, parameterId (controller, "Size")), "500ms");
}

// A host that loads a preset file or a project hands the component's state to the controller
// and reads the values back when the controller says it took it. Ardour 7.3 holds the plug-in's
// lock around that call and takes it again in restartComponent: a restart asked for from inside
// the call hung it for good.
TEST_F (Vst3HostEdits, TheControllerTakesTheComponentsStateWithoutCallingBackIntoTheHost)
{
    auto& controller = *instance->controller.get();

    const auto saved = saveState (*instance);
    MemoryStream stream;
    stream.write (const_cast<char*> (saved.data()), (int32) saved.size(), nullptr);
    stream.rewind();
    handler.insideHostCall = true;
    EXPECT_EQ (controller.setComponentState (&stream), kResultOk);
    handler.insideHostCall = false;
    EXPECT_EQ (handler.restartsInsideHostCall, 0);
}
