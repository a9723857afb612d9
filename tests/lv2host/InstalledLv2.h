// The LV2 plug-in as a user installs it (stripped, copied into an LV2 folder by the install
// script), found by its URI in the test's LV2 host.
#pragma once

#include "Lv2Host.h"
#include "Lv2Instance.h"

#include <gtest/gtest.h>

#include <memory>

class InstalledLv2 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = host.findPlugin (DRISSEL_LV2_URI);
        ASSERT_NE (plugin, nullptr) << "no plug-in " << DRISSEL_LV2_URI << " in " << DRISSEL_INSTALLED_LV2;
    }

    // An instance as a host runs one: activated, a block played.
    std::unique_ptr<Lv2Instance> runningInstance()
    {
        auto instance = std::make_unique<Lv2Instance> (host, *plugin, sampleRate);
        EXPECT_EQ (instance->getError(), "");
        instance->activate();
        instance->runSilence (512);
        return instance;
    }

    static constexpr double sampleRate = 48000.0;
    Lv2Host host { DRISSEL_INSTALLED_LV2 };
    const LilvPlugin* plugin = nullptr;
};
