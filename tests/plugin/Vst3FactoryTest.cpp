// Reads the built VST3 bundle's factory through the raw VST3 interfaces, as a host's scanner does.
#include "PluginModule.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace
{
using TUIDBytes = std::array<unsigned char, 16>;

// A class ID as four 32-bit words, each stored big-endian.
TUIDBytes classId (uint32_t w1, uint32_t w2, const char* w3, const char* w4)
{
    // Every byte is overwritten by the four put calls below, at offsets 0, 4, 8 and 12.
    TUIDBytes bytes {};
    auto put = [&bytes] (int offset, uint32_t word)
    {
        // The highest byte goes first whatever the machine's own byte order: 0xABCDEF01 is shifted
        // by 24, 16, 8 and 0 and stored as AB CD EF 01.
        for (int i = 0; i < 4; ++i)
            bytes[(size_t) (offset + i)] = (unsigned char) (word >> (24 - 8 * i));
    };
    auto fourChars = [] (const char* s)
    {
        // Going through unsigned char stops sign extension where char is signed: "\xBB" would
        // otherwise become 0xFFFFFFBB and overwrite the three higher bytes in the OR. "Pwck" gives
        // 0x5077636B, which put stores as the same four letters in order.
        return (uint32_t) (unsigned char) s[0] << 24 | (uint32_t) (unsigned char) s[1] << 16
             | (uint32_t) (unsigned char) s[2] << 8 | (uint32_t) (unsigned char) s[3];
    };
    put (0, w1);
    put (4, w2);
    put (8, fourChars (w3));
    put (12, fourChars (w4));
    return bytes;
}

TUIDBytes toBytes (const Steinberg::TUID id)
{
    // The parameter has decayed to a pointer, so sizeof (id) would not give 16. The std::array
    // result can be compared by value in EXPECT_EQ.
    TUIDBytes bytes;
    std::memcpy (bytes.data(), id, 16);
    return bytes;
}

// Spelled out here so that a changed ID in the built binary fails the tests. The processor and
// controller differ only in their second word, bytes 4 to 7.
const TUIDBytes processorClassId = classId (0xABCDEF01, 0x9182FAEB, "Pwck", "Drsl");
const TUIDBytes controllerClassId = classId (0xABCDEF01, 0x1234ABCD, "Pwck", "Drsl");
const TUIDBytes privateProcessorInterface = classId (0x0101ABAB, 0xABCDEF01, "Pwck", "Drsl");
const TUIDBytes factory2Interface = classId (0x0007B650, 0xF24B4C0B, "\xA4\x64\xED\xB9", "\xF0\x0B\x2A\xBB");
// The base interface, FUnknown. The zeros inside the strings do no harm, as fourChars reads four
// characters by index and does not stop at a terminator.
const TUIDBytes unknownInterface = classId (0x00000000, 0x00000000, "\xC0\x00\x00\x00", "\x00\x00\x00\x46");

class Vst3Factory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test meets a null
        // factory.
        ASSERT_TRUE (module.isLoaded()) << module.loadError();
        factory = &module.getFactory();
    }

    PluginModule module { DRISSEL_VST3_BUNDLE };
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
    // The plain factory interface has no getClassInfo2, which supplies the subcategories, vendor
    // and versions checked below.
    ASSERT_EQ (factory->queryInterface (reinterpret_cast<const char*> (factory2Interface.data()),
                                        reinterpret_cast<void**> (&factory2)),
               Steinberg::kResultOk);
    ASSERT_NE (factory2, nullptr);

    struct Expected { TUIDBytes cid; const char* category; };
    // The order counts: entry i is compared with the class the factory lists at index i.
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
    // Gives back the reference queryInterface added, while the fixture still holds the module.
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
    // EXPECT rather than ASSERT, so that a refusal still reaches the release calls below.
    EXPECT_EQ (component->queryInterface (reinterpret_cast<const char*> (privateProcessorInterface.data()),
                                          reinterpret_cast<void**> (&privateInterface)),
               Steinberg::kResultOk);
    if (privateInterface != nullptr)
        privateInterface->release();
    component->release();
}
