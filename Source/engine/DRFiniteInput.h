#pragma once

// Replaces every NaN and infinity among the samples with 0 and leaves finite samples bit for
// bit. Hosts now and then pass on a broken plug-in's NaN; once inside the grain path it would
// stay in the recorded second, the filters and the reverb for good. Branch-free, so the loop
// vectorises and costs the same whatever the input holds.
void zeroNonFinite (float* samples, int numSamples);
