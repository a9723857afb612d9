#pragma once

// The same count of samples passes sooner at a higher rate, and the corners of a fade then come
// through above 9 kHz. Fades, glides and margins that must last as long at every rate are
// counted at 48 kHz and scaled by the power of two nearest the rate's multiple of it: 2 at 88.2
// and 96 kHz, 4 from 176.4 kHz up, nothing at 44.1 and 48 kHz. A power of two keeps every step
// of a fade exact.
inline int rateScaleFor (double sampleRate)
{
    return sampleRate > 135000.0 ? 4 : (sampleRate > 67000.0 ? 2 : 1);
}
