// How an LV2 host meets each of the plug-in's parameters (its control port, the kind of control,
// the unit, the menu entries), and the checks that the host and the plug-in agree on the values.
#pragma once

#include "Lv2Instance.h"

#include <map>
#include <string>
#include <vector>

enum class Kind { toggle, menu, integer, number };

// The parameter's ID (also the port's name), its port, the kind of control, the unit's URI, how
// many port units make one of the parameter's own (a 0 to 1 fraction is shown as percent), and
// a menu's entries, whose values are their positions.
struct ExpectedPort
{
    const char* id;
    const char* symbol;
    Kind kind;
    const char* unit;
    float scale;
    std::vector<std::string> entries;
};

extern const std::vector<ExpectedPort> expectedPorts;

// Values away from every default, in the parameters' own units.
extern const std::map<std::string, float> otherValues;

// Values equal to within what the round trip through text in a state costs.
bool nearlyEqual (float a, float b);

std::string stateStringOf (Lv2Instance& instance);

// The values the plug-in itself holds, from the state it saves, in its parameters' units.
std::map<std::string, float> pluginValues (Lv2Instance& instance);

// Every parameter: what the host's port shows is what the plug-in holds. Empty when they agree.
std::string disagreements (Lv2Instance& instance);
