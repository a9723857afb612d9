// A host's view of the parameters through the edit controller: a value's text as a generic
// view shows it, and parameters found by title or by flag.
#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>

// The parameter's current value the way a host's generic view shows it.
std::string parameterText (Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id);

// The parameter with this title, or kNoParamId.
Steinberg::Vst::ParamID parameterId (Steinberg::Vst::IEditController& controller, const std::string& title);

// The parameter flagged as the bypass, or kNoParamId.
Steinberg::Vst::ParamID bypassParameterId (Steinberg::Vst::IEditController& controller);

// The parameter flagged as the program change, or kNoParamId.
Steinberg::Vst::ParamID programChangeParameterId (Steinberg::Vst::IEditController& controller);
