#include "engine/DRFiniteInput.h"

#include <cstdint>
#include <cstring>

void zeroNonFinite (float* samples, int numSamples)
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;

    for (int i = 0; i < numSamples; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, samples + i, sizeof (bits));
        // All exponent bits set is an infinity or a NaN; the test holds under any maths flags.
        bits &= (bits & exponentBits) == exponentBits ? 0u : ~0u;
        std::memcpy (samples + i, &bits, sizeof (bits));
    }
}
