#include "WavHeldFrames.h"

#include <cstring>

namespace render
{
std::optional<juce::int64> framesHeldByWav (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    char id[4];
    const auto readId = [&] { return in.read (id, 4) == 4; };
    if (! readId() || (std::memcmp (id, "RIFF", 4) != 0 && std::memcmp (id, "RF64", 4) != 0))
        return {};
    in.readInt();
    if (! readId() || std::memcmp (id, "WAVE", 4) != 0)
        return {};

    const auto fileSize = in.getTotalLength();
    int blockAlign = 0;

    // Each chunk: its name, its size as an unsigned 32-bit number, its bytes and a pad byte to
    // an even length. The data chunk's own size may be the one that is wrong, so it is not used.
    while (in.getPosition() + 8 <= fileSize)
    {
        if (! readId())
            return {};
        const auto size = (juce::int64) (juce::uint32) in.readInt();
        const auto start = in.getPosition();

        if (std::memcmp (id, "fmt ", 4) == 0 && size >= 16)
        {
            in.readShort(); // format tag
            in.readShort(); // channels
            in.readInt();   // sample rate
            in.readInt();   // bytes per second
            blockAlign = (juce::uint16) in.readShort();
        }
        else if (std::memcmp (id, "data", 4) == 0)
        {
            if (blockAlign <= 0)
                return {};
            return (fileSize - start) / blockAlign;
        }

        if (! in.setPosition (start + size + (size & 1)))
            return {};
    }
    return {};
}
} // namespace render
