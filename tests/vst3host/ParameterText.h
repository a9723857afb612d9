// Reads a parameter's current value the way a host's generic view shows it.
#pragma once

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>

std::string parameterText (Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id);
