/*
 * Has the controller format the parameter's current normalized value, or gives "<no text>" when
 * that fails.
 */
#include "ParameterText.h"

#include "Report.h"

std::string parameterText (Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id)
{
    Steinberg::Vst::String128 text {};
    if (controller.getParamStringByValue (id, controller.getParamNormalized (id), text) != Steinberg::kResultOk)
        return "<no text>";
    return narrow (text);
}
