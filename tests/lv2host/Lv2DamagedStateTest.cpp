// Damaged state strings, as a damaged project hands them to the plug-in through lilv's state
// restore: the instance must come back at once, keep playing, and still save a state. A string
// whose declared size its characters cannot hold is refused, so the values stay as they were.
#include "ExpectedPorts.h"
#include "InstalledLv2.h"
#include "Lv2StateText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace
{
// With refused set, the restore must leave the values held before it untouched. With it clear, the
// string may or may not decode, so only survival, finite audio and a whole saved state are asked
// for.
struct DamagedString
{
    std::string name;
    std::string text;
    bool refused;
};

// A good string is a decimal size, a dot and the encoded characters. Every case is built from one
// good string, so each differs from it in a known way.
std::vector<DamagedString> damage (const std::string& good)
{
    const auto dot = good.find ('.');
    const auto body = good.substr (dot + 1);
    std::string flipped = good;
    // Flipping one bit changes a character but neither the length nor the declared size: 'A'
    // (0x41) would become 'E' (0x45).
    flipped[dot + 1 + body.size() / 2] ^= 0x04;
    std::string foreign = good;
    foreign[dot + 1 + body.size() / 3] = '!';

    // In the last case 48,000,000 characters of six bits each make exactly 36,000,000 bytes, so
    // the size check has nothing to object to and the whole text has to be worked through.
    return {
        { "cut in half", good.substr (0, good.size() / 2), true },
        { "cut after the size", good.substr (0, dot + 1), true },
        { "one bit flipped", flipped, false },
        { "a character outside the alphabet", foreign, false },
        { "a size of two gigabytes", "2000000000." + body, true },
        { "a size beyond 32 bits", "99999999999999." + body, true },
        { "a negative size", "-1." + body, true },
        { "no size", body, true },
        { "empty", "", true },
        { "huge: 48 MB of noise with a size to match", "36000000." + std::string (48000000, 'x'), false },
    };
}
} // namespace

TEST_F (InstalledLv2, DamagedStateStringsNeitherCrashNorHangAndSomeAreRefused)
{
    auto instance = runningInstance();
    const auto bytes = decodeStateString (stateStringOf (*instance));
    ASSERT_TRUE (bytes.has_value());
    const auto good = encodeStateString (withParameterValues (*bytes, otherValues));

    for (const auto& damaged : damage (good))
    {
        SCOPED_TRACE (damaged.name);
        // The good state goes in first on every round, because an earlier string that was not
        // refused may have changed the values the refusal check compares against.
        std::unique_ptr<LilvState, decltype (&lilv_state_free)> saved { stateHoldingOnly (host, DRISSEL_LV2_URI, good),
                                                                        lilv_state_free };
        std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
            stateHoldingOnly (host, DRISSEL_LV2_URI, damaged.text), lilv_state_free };
        ASSERT_TRUE (saved != nullptr && state != nullptr);
        instance->restoreState (*saved);

        const auto start = std::chrono::steady_clock::now();
        instance->restoreState (*state);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf ("%s: restored in %.3f s\n", damaged.name.c_str(), took.count());

        instance->runSilence (1024);
        StereoSignal tones = pluckedTones (sampleRate, 512, 512);
        EXPECT_TRUE (isFinite (instance->run (tones)));

        // Reading the values saves the plug-in's state again, so a count equal to the ports' shows
        // that saving still works after the damaged restore.
        const auto values = pluginValues (*instance);
        ASSERT_EQ (values.size(), expectedPorts.size()) << "the plug-in saves a whole state";
        if (damaged.refused)
        {
            for (const auto& [id, value] : otherValues)
                EXPECT_TRUE (nearlyEqual (values.at (id), value)) << id;
        }
    }
}
