#pragma once

class DRGrainEngine;

// How long the engine's output can go on after its input falls silent, at its current
// set-points, in seconds; infinite while frozen. Reads only atomics and what prepare set, so
// the message thread may ask while blocks run.
double tailSeconds (const DRGrainEngine& engine);
