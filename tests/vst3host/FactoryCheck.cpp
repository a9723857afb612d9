// The factory's identity: vendor, the two classes with their class IDs in this platform's byte order,
// and the controller the processor component names.
#include "Checks.h"
#include "ClassIds.h"
#include "PluginInstance.h"

#include <cstring>

using namespace Steinberg;

namespace
{
// Compares all 16 bytes. An ID is binary and may contain zeros, so a string comparison could stop
// early.
bool sameId (const char* reported, const Uid& expected)
{
    return std::memcmp (reported, expected.data(), expected.size()) == 0;
}

// What sets one class apart from the other; the name, vendor and versions are the same for both
// and stand in checkClass.
struct ExpectedClass
{
    // A reference, so the ID must outlive this struct. The two used here are constants at
    // namespace scope.
    const Uid& id;
    const char* category;
};

// Compares one factory entry field by field. Each mismatch is reported on its own, with the value
// found in the message.
void checkClass (Report& report, const PClassInfo2& info, const ExpectedClass& expected)
{
    const std::string label = std::string ("class ") + expected.category + ": ";
    report.expect (sameId (info.cid, expected.id), label + "ID " + toHex (info.cid) + " is " + toHex (expected.id.data()));
    report.expect (std::strcmp (info.category, expected.category) == 0, label + "category " + quoted (info.category));
    report.expect (std::strcmp (info.name, "Drissel") == 0, label + "name " + quoted (info.name));
    report.expect (info.cardinality == PClassInfo::kManyInstances, label + "many instances");
    report.expect (std::strcmp (info.subCategories, "Fx") == 0, label + "subcategories " + quoted (info.subCategories));
    report.expect (std::strcmp (info.vendor, "Pellwick") == 0, label + "vendor " + quoted (info.vendor));
    report.expect (std::strcmp (info.version, "1.0.0") == 0, label + "version " + quoted (info.version));
    report.expect (std::strcmp (info.sdkVersion, "VST 3.7.2") == 0, label + "SDK version " + quoted (info.sdkVersion));
}
} // namespace

CheckOutcome checkFactory (CheckContext& context)
{
    auto& report = context.report;
    auto& factory = context.module.getFactory();

    PFactoryInfo info;
    if (report.expect (factory.getFactoryInfo (&info) == kResultOk, "factory info"))
    {
        report.expect (std::strcmp (info.vendor, "Pellwick") == 0, "factory vendor " + quoted (info.vendor));
        report.expect (std::strcmp (info.url, DRISSEL_VENDOR_URL) == 0, "factory web address " + quoted (info.url));
        report.expect (std::strcmp (info.email, DRISSEL_VENDOR_EMAIL) == 0, "factory e-mail " + quoted (info.email));
    }

    // A wrong count is reported but does not stop the check, as the loop below copes with fewer or
    // more classes.
    report.expect (factory.countClasses() == 2, "two classes, found " + std::to_string (factory.countClasses()));

    // The subcategories, vendor and versions of a class are only in PClassInfo2, which the basic
    // factory interface cannot deliver, so the class checks end here without it.
    ComPtr<IPluginFactory2> factory2;
    if (! report.expect (factory.queryInterface (IPluginFactory2_iid, factory2.put()) == kResultOk && factory2,
                         "the factory speaks IPluginFactory2"))
        return CheckOutcome::ran;

    // The order matters: entry i is compared with the factory's class i, so the processor has to
    // be listed first and the controller second.
    const ExpectedClass expected[] = { { processorClassId, "Audio Module Class" },
                                       { controllerClassId, "Component Controller Class" } };
    // Bounded by both counts: a factory with one class is asked for index 0 only, and a third
    // class is not compared with anything.
    for (int32 i = 0; i < 2 && i < factory.countClasses(); ++i)
    {
        PClassInfo2 classInfo;
        if (report.expect (factory2->getClassInfo2 (i, &classInfo) == kResultOk, "class info " + std::to_string (i)))
            checkClass (report, classInfo, expected[i]);
    }

    // Created last, so that the factory's own description is already reported when the plug-in
    // cannot be set up.
    PluginInstance instance (factory, context.host);
    if (report.expect (instance.setupError().empty(), "an instance of the processor class is set up " + instance.setupError()))
    {
        // The component's answer must agree with the factory's list, because a host uses this ID
        // to create the controller.
        TUID controllerId;
        report.expect (instance.component->getControllerClassId (controllerId) == kResultOk
                           && sameId (controllerId, controllerClassId),
                       "the processor names the controller class " + toHex (controllerId));
    }
    return CheckOutcome::ran;
}
