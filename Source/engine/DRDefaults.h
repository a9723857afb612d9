#pragma once

#include "engine/DRPitchTables.h"
#include "engine/DRWindow.h"

// Where every set-point starts: the engine's values before anyone sets them, and the defaults
// of the parameters that set them, in the parameters' own units.
namespace DRDefaults
{
constexpr bool freeze = false;
constexpr bool reverse = false;
constexpr int grainCount = 64;
constexpr float sizeMs = 250.0f;
constexpr int pitchMode = DRPitchTables::octaves;
constexpr float pitch = 0.0f; // -1..1 across the mode's steps: unison
constexpr DRPitchDirection pitchDirection = DRPitchDirection::both;
constexpr float pitchRandom = 0.0f;
constexpr DRWindowShape shape = DRWindowShape::smoothedTriangle;
constexpr float feedback = 0.5f;
constexpr float space = 0.2f;
constexpr float mix = 0.2f;
} // namespace DRDefaults
