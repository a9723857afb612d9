// The factory presets as a host's preset menu finds them: one program list on the controller
// with every preset's name in the bank's order, and the wrapper's program-change parameter.
// Choosing each program there sets every parameter to the bank's values, which the host reads
// back as after loading a project: the component's state handed to the controller.
#include "Checks.h"
#include "ExpectedParameters.h"
#include "HostParameters.h"
#include "PluginInstance.h"

#include "shell/DRPresetBank.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// A plain value as the host sees it, from 0 to 1. "Size" is skewed so that 250 ms sits in the
// middle of its range; the others are linear.
double normalisedOf (int index, float plain)
{
    const auto& parameter = expectedParameters[index];
    const double proportion = (plain - parameter.minimum) / (parameter.maximum - parameter.minimum);
    if (std::string (parameter.id) != "Size")
        return proportion;
    const double skew = std::log (0.5) / std::log ((250.0 - parameter.minimum) / (parameter.maximum - parameter.minimum));
    return std::pow (proportion, skew);
}

ParamID programChangeParameterId (IEditController& controller, ParameterInfo& found)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        if (controller.getParameterInfo (i, info) == kResultOk && (info.flags & ParameterInfo::kIsProgramChange) != 0)
        {
            found = info;
            return info.id;
        }
    }
    return kNoParamId;
}
} // namespace

CheckOutcome checkPrograms (CheckContext& context)
{
    auto& report = context.report;
    PluginInstance instance (context.module.getFactory(), context.host);
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;

    auto& controller = *instance.controller.get();
    auto unitInfo = instance.controller.query<IUnitInfo> (IUnitInfo_iid);
    if (! report.expect ((bool) unitInfo, "the controller lists units and programs"))
        return CheckOutcome::ran;

    ProgramListInfo list {};
    report.expect (unitInfo->getProgramListCount() == 1, "one program list");
    const bool listed = unitInfo->getProgramListInfo (0, list) == kResultOk;
    if (! report.expect (listed && list.programCount == numPresets,
                         "the list holds the " + std::to_string (numPresets) + " presets, found " + std::to_string (list.programCount)))
        return CheckOutcome::ran;

    for (int32 i = 0; i < list.programCount; ++i)
    {
        String128 name {};
        unitInfo->getProgramName (list.id, i, name);
        report.expect (narrow (name) == presetBank[i].name, "program " + std::to_string (i) + " is " + quoted (narrow (name))
                                                                + ", expected " + quoted (presetBank[i].name));
    }

    ParameterInfo programInfo {};
    const auto programId = programChangeParameterId (controller, programInfo);
    if (! report.expect (programId != kNoParamId && programInfo.stepCount == numPresets - 1,
                         "a program-change parameter with a step per preset"))
        return CheckOutcome::ran;

    for (int preset = 0; preset < numPresets; ++preset)
    {
        const std::string name = presetBank[preset].name;
        controller.setParamNormalized (programId, (double) preset / (numPresets - 1));

        String128 shown {};
        controller.getParamStringByValue (programId, controller.getParamNormalized (programId), shown);
        report.expect (narrow (shown) == name, "the program parameter shows " + quoted (narrow (shown)));

        // Read back as a host does after loading: from the component's state.
        MemoryStream state;
        report.expect (instance.component->getState (&state) == kResultOk, name + ": the component saves its state");
        state.rewind();
        controller.setComponentState (&state);

        float values[numPresetValues];
        presetValues (presetBank[preset], values);
        for (int i = 0; i < numExpectedParameters; ++i)
        {
            const auto id = parameterId (controller, expectedParameters[i].id);
            const double expected = normalisedOf (i, values[i]);
            const double held = controller.getParamNormalized (id);
            report.expect (std::abs (held - expected) < 1.0e-5,
                           name + ": " + expectedParameters[i].id + " at " + std::to_string (held) + " shows "
                               + quoted (parameterText (controller, id)) + ", the bank says " + std::to_string (expected));
        }
    }
    return CheckOutcome::ran;
}
