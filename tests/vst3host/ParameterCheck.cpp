// The parameters the host sees: the twelve in order with their default texts, all automatable;
// after them only the wrapper's own: its bypass and the program change of the preset menu.
#include "Checks.h"
#include "ExpectedParameters.h"
#include "HostParameters.h"
#include "PluginInstance.h"

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

// Works on a fresh instance whose parameters nobody has moved, which is why current values can be
// compared with defaults. The first loop goes through the expected table by index, the second
// through whatever follows it.
CheckOutcome checkParameters (CheckContext& context)
{
    auto& report = context.report;
    PluginInstance instance (context.module.getFactory(), context.host);
    if (! report.expect (instance.setupError().empty(), "instance set up " + instance.setupError()))
        return CheckOutcome::ran;

    auto& controller = *instance.controller.get();
    const auto count = controller.getParameterCount();
    // A wrong count does not stop the check; both loops are bounded by the real count, so a
    // shorter list is still compared as far as it goes.
    report.expect (count >= numExpectedParameters && count <= numExpectedParameters + 2,
                   "twelve parameters and perhaps a bypass and a program change, found " + std::to_string (count));

    for (int32 i = 0; i < count && i < numExpectedParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        ParameterInfo info {};
        // Only this parameter is given up when its info is missing; the rest are still checked.
        if (! report.expect (controller.getParameterInfo (i, info) == kResultOk, std::string ("info of ") + expected.id))
            continue;

        const auto title = narrow (info.title);
        // Formats the controller's current value, not the reported default, so this also depends
        // on the instance starting at its defaults.
        const auto text = parameterText (controller, info.id);
        report.expect (title == expected.id, "parameter " + std::to_string (i) + " is " + quoted (title)
                                                    + ", expected " + quoted (expected.id));
        report.expect (text == expected.defaultText, title + " shows " + quoted (text) + ", expected "
                                                         + quoted (expected.defaultText));
        // Compared with a tolerance, because converting to a normalized value and back may lose
        // the last digits.
        report.expect (std::abs (controller.getParamNormalized (info.id) - info.defaultNormalizedValue) < 1.0e-6,
                       title + " is at its reported default");
        report.expect ((info.flags & ParameterInfo::kCanAutomate) != 0, title + " can be automated");
    }

    // With the twelve expected and a count of 14, this covers indices 12 and 13. Either flag will
    // do, in either order.
    for (int32 i = numExpectedParameters; i < count; ++i)
    {
        // Zeroed, so that the message below shows an empty title when the info call fails.
        ParameterInfo info {};
        const bool described = controller.getParameterInfo (i, info) == kResultOk;
        report.expect (described && (info.flags & (ParameterInfo::kIsBypass | ParameterInfo::kIsProgramChange)) != 0,
                       "the parameter after the twelve is the wrapper's bypass or program change " + quoted (narrow (info.title)));
    }
    return CheckOutcome::ran;
}
