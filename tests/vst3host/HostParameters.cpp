/*
 * Answers questions about a plug-in's parameters through its edit controller alone: the lookups
 * scan the list by index and return the first match, and parameterText has the controller put its
 * own current value into words.
 */
#include "HostParameters.h"

#include "Report.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string parameterText (IEditController& controller, ParamID id)
{
    String128 text {};
    if (controller.getParamStringByValue (id, controller.getParamNormalized (id), text) != kResultOk)
        return "<no text>";
    return narrow (text);
}

namespace
{
template <typename Wanted>
ParamID firstParameter (IEditController& controller, Wanted&& wanted)
{
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        ParameterInfo info {};
        // An index whose info cannot be fetched is skipped, not taken as the end of the list. If
        // several parameters match, the lowest index wins.
        if (controller.getParameterInfo (i, info) == kResultOk && wanted (info))
            return info.id;
    }
    return kNoParamId;
}
} // namespace

ParamID parameterId (IEditController& controller, const std::string& title)
{
    return firstParameter (controller, [&] (const ParameterInfo& info) { return narrow (info.title) == title; });
}

ParamID bypassParameterId (IEditController& controller)
{
    return firstParameter (controller, [] (const ParameterInfo& info) { return (info.flags & ParameterInfo::kIsBypass) != 0; });
}

ParamID programChangeParameterId (IEditController& controller)
{
    return firstParameter (controller, [] (const ParameterInfo& info) { return (info.flags & ParameterInfo::kIsProgramChange) != 0; });
}
