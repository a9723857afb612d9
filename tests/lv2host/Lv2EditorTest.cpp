// The plug-in's editor open in an LV2 host on a virtual display: every value the editor gives
// the plug-in reaches the host's control, whether the user clicks a control or a state restored
// with the editor open changes them, and nothing is written while the host holds every value.
#include "ExpectedPorts.h"
#include "InstalledLv2.h"
#include "Lv2StateText.h"
#include "Lv2Ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace
{
// The centre of the Freeze button, as fractions of the editor's width and height.
constexpr float freezeX = 0.1385f + 0.0873f / 2.0f, freezeY = 0.2233f + 0.0889f / 2.0f;

class Lv2Editor : public InstalledLv2
{
protected:
    void SetUp() override
    {
        InstalledLv2::SetUp();
        instance = runningInstance();
        ui = std::make_unique<Lv2Ui> (host, *plugin, *instance);
        ASSERT_EQ (ui->getError(), "");
        ui->idleFor (300ms);
    }

    void TearDown() override
    {
        ui.reset();
        instance.reset();
    }

    // The symbols of the ports the UI wrote to, in order.
    std::vector<std::string> writtenSymbols() const
    {
        std::vector<std::string> symbols;
        for (const auto& write : ui->getWrites())
            symbols.push_back (instance->symbolAt (write.port));
        return symbols;
    }

    std::unique_ptr<Lv2Instance> instance;
    std::unique_ptr<Lv2Ui> ui;
};
} // namespace

TEST_F (Lv2Editor, WritesNothingWhileTheHostHoldsEveryValue)
{
    ui->idleFor (200ms);
    EXPECT_TRUE (ui->getWrites().empty());
}

TEST_F (Lv2Editor, AClickOnFreezeReachesTheHostsControl)
{
    ui->clickAt (freezeX, freezeY);
    ui->idleFor (200ms);
    instance->runSilence (64);

    EXPECT_EQ (writtenSymbols(), std::vector<std::string> { "Freeze" });
    EXPECT_EQ (instance->control ("Freeze"), 1.0f);
    EXPECT_EQ (disagreements (*instance), "");

    // Once the host holds the value, nothing more is written.
    ui->idleFor (200ms);
    EXPECT_EQ (ui->getWrites().size(), 1u);
}

TEST_F (Lv2Editor, TheHostLearnsEveryValueOfAStateRestoredWithTheEditorOpen)
{
    // A project saved before the parameters were ports: the state string alone.
    const auto bytes = decodeStateString (stateStringOf (*instance));
    ASSERT_TRUE (bytes.has_value());
    std::unique_ptr<LilvState, decltype (&lilv_state_free)> state {
        stateHoldingOnly (host, DRISSEL_LV2_URI, encodeStateString (withParameterValues (*bytes, otherValues))),
        lilv_state_free };
    ASSERT_NE (state, nullptr);

    instance->restoreState (*state);
    ui->idleFor (200ms);
    instance->runSilence (64);

    EXPECT_EQ (disagreements (*instance), "");
    for (const auto& expected : expectedPorts)
        EXPECT_TRUE (nearlyEqual (instance->control (expected.symbol), otherValues.at (expected.id) * expected.scale)) << expected.id;

    // Each parameter the state changed is written once: Freeze keeps its default.
    auto symbols = writtenSymbols();
    std::sort (symbols.begin(), symbols.end());
    std::vector<std::string> changed;
    for (const auto& expected : expectedPorts)
        if (std::string (expected.id) != "Freeze")
            changed.push_back (expected.symbol);
    std::sort (changed.begin(), changed.end());
    EXPECT_EQ (symbols, changed);
}
