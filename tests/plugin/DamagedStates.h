// Saved states with the kinds of damage a project file meets, made from one good state: the
// plug-in's own part followed by the wrapper's trailer (eight zero bytes, a ValueTree with the
// bypass flag, its size as a 64-bit little-endian number, "JUCEPrivateData"). Each damage is
// placed relative to the trailer, so the table holds whatever length the plug-in's part has.
#pragma once

#include <string>
#include <vector>

using StateBytes = std::vector<char>;

struct DamagedState
{
    std::string name;
    StateBytes bytes;
    // Whether the plug-in's own part is still whole, so that its settings must come back.
    bool pluginPartIntact;
    // Whether the trailer is still whole, so that the bypass flag it holds must come back.
    bool trailerIntact = false;
};

// Empty when the state carries no trailer to damage.
std::vector<DamagedState> damageTrailer (const StateBytes& good);
