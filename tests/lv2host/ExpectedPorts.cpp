/*
 * Holds the table of control ports a host should see and compares a running instance's ports with
 * the values in the state it saves. The saved state string is decoded into values by parameter ID,
 * and each is multiplied by its port's scale before the comparison. The tests share the tables and
 * these helpers.
 */
#include "ExpectedPorts.h"
#include "Lv2StateText.h"

#include <lv2/units/units.h>

#include <algorithm>
#include <cmath>
#include <sstream>

// The symbols are the IDs with underscores for spaces, because an LV2 symbol may not contain a
// space. The order of a menu's entries matters: "fifths" stands third and so has the value 2.
const std::vector<ExpectedPort> expectedPorts {
    { "Freeze",          "Freeze",          Kind::toggle,  nullptr,          1.0f,   {} },
    { "Reverse",         "Reverse",         Kind::toggle,  nullptr,          1.0f,   {} },
    { "Grain Count",     "Grain_Count",     Kind::integer, nullptr,          1.0f,   {} },
    { "Size",            "Size",            Kind::number,  LV2_UNITS__ms,    1.0f,   {} },
    { "Pitch Mode",      "Pitch_Mode",      Kind::menu,    nullptr,          1.0f,   { "chromatic", "octaves", "fifths", "major", "minor" } },
    { "Pitch",           "Pitch",           Kind::number,  nullptr,          1.0f,   {} },
    { "Pitch Direction", "Pitch_Direction", Kind::menu,    nullptr,          1.0f,   { "both", "left", "right" } },
    { "Pitch Rand",      "Pitch_Rand",      Kind::number,  LV2_UNITS__pc,    100.0f, {} },
    { "Shape",           "Shape",           Kind::menu,    nullptr,          1.0f,
      { "rectangle", "no attack, exp decay", "smoothed triangle", "linear attack, no decay" } },
    { "Feedback",        "Feedback",        Kind::number,  LV2_UNITS__pc,    100.0f, {} },
    { "Space",           "Space",           Kind::number,  LV2_UNITS__pc,    100.0f, {} },
    { "Mix",             "Mix",             Kind::number,  LV2_UNITS__pc,    100.0f, {} },
};

// Needs an entry for each expected port, because the tests look the IDs up with at(), which throws
// on a missing one. Values are unscaled: Mix 0.9 is 90 at its port.
const std::map<std::string, float> otherValues {
    { "Freeze", 0.0f }, { "Reverse", 1.0f }, { "Grain Count", 17.0f }, { "Size", 640.0f },
    { "Pitch Mode", 3.0f }, { "Pitch", -0.5f }, { "Pitch Direction", 2.0f }, { "Pitch Rand", 0.3f },
    { "Shape", 0.0f }, { "Feedback", 0.75f }, { "Space", 0.6f }, { "Mix", 0.9f },
};

bool nearlyEqual (float a, float b)
{
    // The tolerance is absolute up to a magnitude of 1 and grows with a beyond it: 0.0001 for 0.3,
    // but 0.064 for 640.
    return std::abs (a - b) <= 1.0e-4f * std::max (1.0f, std::abs (a));
}

std::string stateStringOf (Lv2Instance& instance)
{
    return instance.savePluginProperties()[DRISSEL_LV2_URI ":StateString"];
}

std::map<std::string, float> pluginValues (Lv2Instance& instance)
{
    const auto bytes = decodeStateString (stateStringOf (instance));
    // A string that can't be decoded gives an empty map, which disagreements() then reports as
    // missing parameters.
    return bytes ? parameterValuesIn (*bytes) : std::map<std::string, float> {};
}

std::string disagreements (Lv2Instance& instance)
{
    const auto plugin = pluginValues (instance);
    std::ostringstream out;
    for (const auto& expected : expectedPorts)
    {
        // Both lookups are tested before either value is read. In the message the host's figure is
        // in port units and the plug-in's in its own, so 90 beside 0.9 would be a match for Mix.
        const auto held = plugin.find (expected.id);
        if (! instance.hasControl (expected.symbol))
            out << "no port " << expected.symbol << "; ";
        else if (held == plugin.end())
            out << "no " << expected.id << " in the plug-in's state; ";
        else if (! nearlyEqual (instance.control (expected.symbol), held->second * expected.scale))
            out << expected.id << " shows " << instance.control (expected.symbol) << " in the host, the plug-in holds "
                << held->second << "; ";
    }
    return out.str();
}
