// The LV2 plug-in as a user installs it (stripped, copied into an LV2 folder by the install
// script), found by its URI and run by a real LV2 host library, next to the installed VST3.
#include "AudioRender.h"
#include "HostObjects.h"
#include "Lv2Host.h"
#include "PluginInstance.h"
#include "PluginModule.h"

#include "ExpectedParameters.h"
#include "shell/DRPresetBank.h"

#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int tonesLength = 8 * 48000;
constexpr int totalLength = 10 * 48000;

class InstalledLv2 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = host.findPlugin (DRISSEL_LV2_URI);
        ASSERT_NE (plugin, nullptr) << "no plug-in " << DRISSEL_LV2_URI << " in " << DRISSEL_INSTALLED_LV2;
    }

    // The host's switches, by symbol, where the plug-in has them: switched on, not free-wheeling.
    std::map<std::string, float> controls() const
    {
        std::map<std::string, float> values;
        for (const auto& symbol : host.portSymbols (*plugin, LV2_CORE__ControlPort))
        {
            if (symbol == "enabled")
                values[symbol] = 1.0f;
            if (symbol == "freeWheeling")
                values[symbol] = 0.0f;
        }
        return values;
    }

    Lv2Host host { DRISSEL_INSTALLED_LV2 };
    const LilvPlugin* plugin = nullptr;
};

StereoSignal renderInstalledVst3 (const StereoSignal& input)
{
    StereoSignal output;
    PluginModule module (DRISSEL_INSTALLED_VST3);
    EXPECT_TRUE (module.isLoaded()) << module.loadError();
    if (! module.isLoaded())
        return output;
    HostApplication application;
    PluginInstance instance (module.getFactory(), application);
    EXPECT_EQ (instance.setupError(), "");
    if (instance.setupError().empty())
    {
        EXPECT_EQ (renderAudio (instance, input, output, sampleRate, blockSize), "");
    }
    return output;
}

// What the plug-in added to the input: the grains, the reverb and the feedback, with the dry
// signal taken out.
StereoSignal addedTo (const StereoSignal& input, const StereoSignal& output)
{
    StereoSignal added = output;
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < added.channels[c].size(); ++i)
            added.channels[c][i] -= input.channels[c][i];
    return added;
}

double decibels (double ratio)
{
    return 20.0 * std::log10 (ratio);
}
} // namespace

TEST_F (InstalledLv2, OffersStereoAudioAndTheFrameworksMessagePorts)
{
    const auto audio = host.portSymbols (*plugin, LV2_CORE__AudioPort);
    EXPECT_EQ (audio, (std::vector<std::string> { "audio_in_1", "audio_in_2", "audio_out_1", "audio_out_2" }));
    EXPECT_EQ (host.portSymbols (*plugin, LV2_ATOM__AtomPort), (std::vector<std::string> { "in", "out" }));
}

TEST_F (InstalledLv2, SoundsAsLoudAsTheInstalledVst3)
{
    const auto input = pluckedTones (sampleRate, tonesLength, totalLength);
    StereoSignal lv2;
    ASSERT_EQ (host.render (*plugin, controls(), input, lv2, sampleRate, blockSize), "");
    ASSERT_EQ (lv2.length(), totalLength);

    ASSERT_TRUE (isFinite (lv2));
    const double largestChange = largestDifference (lv2, input);

    const double lv2Level = rmsOf (lv2, 0, totalLength);
    EXPECT_GT (lv2Level, 1.0e-2) << "audible";
    EXPECT_GT (largestChange, 1.0e-2) << "not the input passed through";
    EXPECT_GT (rmsOf (lv2, tonesLength, totalLength), 1.0e-4) << "the grains sound on after the input stops";

    // The grains' random choices differ between instances, so the two formats agree in level,
    // not sample by sample.
    const auto vst3 = renderInstalledVst3 (input);
    ASSERT_EQ (vst3.length(), totalLength);
    const double vst3Level = rmsOf (vst3, 0, totalLength);
    const double lv2Added = rmsOf (addedTo (input, lv2), 0, totalLength);
    const double vst3Added = rmsOf (addedTo (input, vst3), 0, totalLength);
    std::printf ("RMS of the output: LV2 %.4f, VST3 %.4f (input %.4f); of what the plug-in added: LV2 %.4f, VST3 %.4f\n",
                 lv2Level, vst3Level, rmsOf (input, 0, totalLength), lv2Added, vst3Added);
    EXPECT_NEAR (decibels (lv2Level / vst3Level), 0.0, 1.0);
    EXPECT_NEAR (decibels (lv2Added / vst3Added), 0.0, 1.5);
}

namespace
{
// The framework writes its state as a base-64 text of its own: the byte count, a full stop,
// then six bits a character from ".A-Za-z0-9+", each byte filled from its lowest bit.
std::string decodeFrameworkBase64 (const std::string& text)
{
    static const std::string alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto stop = text.find ('.');
    if (stop == std::string::npos)
        return {};
    std::string bytes ((size_t) std::stoul (text.substr (0, stop)), '\0');
    size_t bit = 0;
    for (size_t i = stop + 1; i < text.size(); ++i)
    {
        const auto value = alphabet.find (text[i]);
        for (size_t k = 0; k < 6 && value != std::string::npos; ++k, ++bit)
            if (bit / 8 < bytes.size() && ((value >> k) & 1) != 0)
                bytes[bit / 8] = (char) (bytes[bit / 8] | (1 << (bit % 8)));
    }
    return bytes;
}

// A parameter's value in the saved state's XML: <PARAM id="Size" value="120.0"/>.
std::optional<double> savedValue (const std::string& xml, const std::string& id)
{
    const auto at = xml.find ("id=\"" + id + "\"");
    const auto value = at == std::string::npos ? at : xml.find ("value=\"", at);
    if (value == std::string::npos)
        return std::nullopt;
    return std::strtod (xml.c_str() + value + 7, nullptr);
}

// "...:preset3" is the third program.
int presetNumber (const std::string& uri)
{
    const auto at = uri.rfind (":preset");
    return at == std::string::npos ? -1 : std::atoi (uri.c_str() + at + 7);
}
} // namespace

// The framework writes the programs as LV2 presets of the bundle; a host lists them by label.
TEST_F (InstalledLv2, ListsTheFactoryPresets)
{
    const auto presets = host.presets (*plugin);
    ASSERT_EQ ((int) presets.size(), numPresets);
    for (const auto& preset : presets)
    {
        const int number = presetNumber (preset.uri);
        ASSERT_TRUE (number >= 1 && number <= numPresets) << preset.uri;
        EXPECT_EQ (preset.label, presetBank[number - 1].name) << preset.uri;
    }
}

// Loading a preset sets the bank's values: the state the instance saves right after holds them.
TEST_F (InstalledLv2, LoadingAPresetGivesItsValues)
{
    const std::string stateKey = std::string (DRISSEL_LV2_URI) + ":StateString";
    for (const auto& preset : host.presets (*plugin))
    {
        const int index = presetNumber (preset.uri) - 1;
        ASSERT_TRUE (index >= 0 && index < numPresets) << preset.uri;
        SCOPED_TRACE (preset.label);

        std::string saved;
        ASSERT_EQ (host.stateAfterLoading (*plugin, preset.uri, stateKey, saved, sampleRate, blockSize), "");
        const auto bytes = decodeFrameworkBase64 (saved);
        ASSERT_GT (bytes.size(), 8u) << "a state in the framework's byte form";
        const std::string xml = bytes.substr (8);

        float values[numPresetValues];
        presetValues (presetBank[index], values);
        for (int i = 0; i < numExpectedParameters; ++i)
        {
            const auto& parameter = expectedParameters[i];
            const auto value = savedValue (xml, parameter.id);
            ASSERT_TRUE (value.has_value()) << parameter.id;
            EXPECT_NEAR (*value, values[i], 1.0e-5 * (parameter.maximum - parameter.minimum)) << parameter.id;
        }
    }
}
