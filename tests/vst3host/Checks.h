// The checks the host runs against the loaded plug-in, one per command-line name.
#pragma once

#include "HostObjects.h"
#include "PluginModule.h"
#include "Report.h"

#include <string>

struct CheckContext
{
    PluginModule& module;
    HostApplication& host;
    Report& report;
    std::string presetFolder; // where the factory preset files lie, for the presets check
};

// What a check concluded beyond its report: it ran, or it had nothing to run on.
enum class CheckOutcome { ran, skipped };

CheckOutcome checkFactory (CheckContext&);
CheckOutcome checkBuses (CheckContext&);
CheckOutcome checkParameters (CheckContext&);
CheckOutcome checkAudio (CheckContext&);
CheckOutcome checkState (CheckContext&);
CheckOutcome checkPrograms (CheckContext&);
CheckOutcome checkPresetFiles (CheckContext&);
CheckOutcome checkEditor (CheckContext&);
