// The saved state, as a host saves and reloads a project: every parameter moved away from its
// default in one instance, the component's state read out, written into a fresh instance (and
// handed to its controller), and every parameter compared.
#include "Checks.h"
#include "ExpectedParameters.h"
#include "HostParameters.h"
#include "PluginInstance.h"

#include <cmath>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
struct Value
{
    ParamID id;
    std::string title;
    int32 stepCount;
    ParamValue normalized;
    std::string text;
};

std::vector<Value> readValues (IEditController& controller)
{
    std::vector<Value> values;
    for (int32 i = 0; i < numExpectedParameters && i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        controller.getParameterInfo (i, info);
        values.push_back ({ info.id, narrow (info.title), info.stepCount, controller.getParamNormalized (info.id),
                            parameterText (controller, info.id) });
    }
    return values;
}

// Equal as the parameter can hold it: on its step for stepped ones.
bool sameValue (const Value& a, const Value& b)
{
    if (a.stepCount > 0)
        return std::lround (a.normalized * a.stepCount) == std::lround (b.normalized * b.stepCount);
    return std::abs (a.normalized - b.normalized) < 1.0e-5;
}
} // namespace

CheckOutcome checkState (CheckContext& context)
{
    auto& report = context.report;
    auto& factory = context.module.getFactory();

    MemoryStream saved;
    std::vector<Value> before;
    {
        PluginInstance original (factory, context.host);
        if (! report.expect (original.setupError().empty(), "first instance set up " + original.setupError()))
            return CheckOutcome::ran;

        auto& controller = *original.controller.get();
        for (const auto& value : readValues (controller))
            controller.setParamNormalized (value.id, value.normalized < 0.5 ? 0.8 : 0.15);

        const bool savedState = original.component->getState (&saved) == kResultOk;
        report.expect (savedState && saved.size() > 0, "the component saves its state, " + std::to_string (saved.size()) + " bytes");

        // Some parameters keep only whole steps without saying so; the controller, synced
        // from the component as a host does after loading, shows what the processor holds.
        saved.rewind();
        controller.setComponentState (&saved);
        before = readValues (controller);
        for (size_t i = 0; i < before.size(); ++i)
            report.expect (before[i].text != expectedParameters[i].defaultText,
                           before[i].title + " moved from its default to " + quoted (before[i].text));
    }

    PluginInstance restored (factory, context.host);
    if (! report.expect (restored.setupError().empty(), "fresh instance set up " + restored.setupError()))
        return CheckOutcome::ran;

    saved.rewind();
    report.expect (restored.component->setState (&saved) == kResultOk, "the fresh component takes the state");
    // The controller reads the restored values from the processor; what it returns is not
    // the point (JUCE's passes on the SDK base class's "not implemented").
    saved.rewind();
    restored.controller->setComponentState (&saved);

    const auto after = readValues (*restored.controller.get());
    report.expect (after.size() == before.size(), "the same parameters after the round trip");
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        report.expect (sameValue (before[i], after[i]) && before[i].text == after[i].text,
                       before[i].title + " restored as " + quoted (after[i].text) + " (" + std::to_string (after[i].normalized)
                           + "), saved as " + quoted (before[i].text) + " (" + std::to_string (before[i].normalized) + ")");
    return CheckOutcome::ran;
}
