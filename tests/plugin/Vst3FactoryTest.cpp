// Reads the built VST3 bundle's factory through the raw VST3 interfaces, as a host's scanner does.
#include "Vst3Instance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TUIDBytes toBytes (const Steinberg::TUID id)
{
    TUIDBytes bytes;
    std::memcpy (bytes.data(), id, 16);
    return bytes;
}

const TUIDBytes privateProcessorInterface = classId (0x0101ABAB, 0xABCDEF01, "Pwck", "Drsl");
const TUIDBytes factory2Interface = classId (0x0007B650, 0xF24B4C0B, "\xA4\x64\xED\xB9", "\xF0\x0B\x2A\xBB");
const TUIDBytes unknownInterface = classId (0x00000000, 0x00000000, "\xC0\x00\x00\x00", "\x00\x00\x00\x46");

class Vst3Factory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ (bundle.error, "");
        factory = bundle.factory;
    }

    Vst3Bundle bundle { DRISSEL_VST3_BUNDLE };
    Steinberg::IPluginFactory* factory = nullptr;
};
} // namespace

TEST_F (Vst3Factory, ReportsTheVendor)
{
    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Pellwick");
    EXPECT_STREQ (info.url, DRISSEL_VENDOR_URL);
    EXPECT_STREQ (info.email, DRISSEL_VENDOR_EMAIL);
}

TEST_F (Vst3Factory, HasTheProcessorAndControllerClasses)
{
    ASSERT_EQ (factory->countClasses(), 2);

    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (factory->queryInterface (reinterpret_cast<const char*> (factory2Interface.data()),
                                        reinterpret_cast<void**> (&factory2)),
               Steinberg::kResultOk);
    ASSERT_NE (factory2, nullptr);

    struct Expected { TUIDBytes cid; const char* category; };
    const Expected expected[] = { { processorClassId, "Audio Module Class" },
                                  { controllerClassId, "Component Controller Class" } };

    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        SCOPED_TRACE (info.category);
        EXPECT_EQ (toBytes (info.cid), expected[i].cid);
        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_STREQ (info.name, "Drissel");
        EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);
        EXPECT_STREQ (info.subCategories, "Fx");
        EXPECT_STREQ (info.vendor, "Pellwick");
        EXPECT_STREQ (info.version, "1.0.0");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
    }
    factory2->release();
}

TEST_F (Vst3Factory, ProcessorExposesTheWrappersPrivateInterface)
{
    Steinberg::FUnknown* component = nullptr;
    ASSERT_EQ (factory->createInstance (reinterpret_cast<const char*> (processorClassId.data()),
                                        reinterpret_cast<const char*> (unknownInterface.data()),
                                        reinterpret_cast<void**> (&component)),
               Steinberg::kResultOk);
    ASSERT_NE (component, nullptr);

    Steinberg::FUnknown* privateInterface = nullptr;
    EXPECT_EQ (component->queryInterface (reinterpret_cast<const char*> (privateProcessorInterface.data()),
                                          reinterpret_cast<void**> (&privateInterface)),
               Steinberg::kResultOk);
    if (privateInterface != nullptr)
        privateInterface->release();
    component->release();
}
