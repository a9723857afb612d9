// The plug-in's LV2 state as a host meets it: the state string, the framework's base-64 of the
// plug-in's state (the size in bytes, a dot, then six bits a character from its own alphabet,
// least significant first), and a state a host reads from a project file holding that string.
#pragma once

#include "Lv2Host.h"

#include <lilv/lilv.h>

#include <map>
#include <optional>
#include <string>

std::string encodeStateString (const std::string& bytes);
// Nothing when the text has no size and dot in front.
std::optional<std::string> decodeStateString (const std::string& text);

// The parameters' values (by ID, in their own units) in the plug-in's state, as it saves them.
std::map<std::string, float> parameterValuesIn (const std::string& stateBytes);
// The same state with these parameters' values in place of those it held.
std::string withParameterValues (std::string stateBytes, const std::map<std::string, float>& values);

// A state as a project saved before the plug-in had control ports holds it: the state string
// and no port values. Text that is not a valid state string is passed on as it is (characters
// Turtle cannot hold as they are are escaped). With portsHoldValues, the mark the plug-in now
// saves with its state, as a state folder from a host that keeps the port values elsewhere
// (Ardour's session) holds it. Caller frees; nullptr if lilv refuses it.
LilvState* stateHoldingOnly (Lv2Host& host, const std::string& pluginUri, const std::string& stateString,
                             bool portsHoldValues = false);
