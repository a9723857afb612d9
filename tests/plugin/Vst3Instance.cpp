/*
 * Loads the plug-in's library, creates a connected processor and controller from its factory, and
 * carries their state through a stream in memory. A bundle must outlive the instances made from
 * its factory, because their code lives in the library its destructor unloads. Both constructors
 * report a failed step through error and return early, so callers check error before using the
 * pointers. State is read from the component, and the controller is then shown what the component
 * holds.
 */
#include "Vst3Instance.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

using namespace Steinberg;

TUIDBytes classId (uint32_t w1, uint32_t w2, const char* w3, const char* w4)
{
    TUIDBytes bytes {};
    auto put = [&bytes] (int offset, uint32_t word)
    {
        // With offset 4, 0x9182FAEB fills bytes 4 to 7 with 91 82 FA EB.
        for (int i = 0; i < 4; ++i)
            bytes[(size_t) (offset + i)] = (unsigned char) (word >> (24 - 8 * i));
    };
    auto fourChars = [] (const char* s)
    {
        return (uint32_t) (unsigned char) s[0] << 24 | (uint32_t) (unsigned char) s[1] << 16
             | (uint32_t) (unsigned char) s[2] << 8 | (uint32_t) (unsigned char) s[3];
    };
    put (0, w1);
    put (4, w2);
    put (8, fourChars (w3));
    put (12, fourChars (w4));
    return bytes;
}

// Filled in during static initialisation, so static initialisers in other source files must not
// rely on these values.
const TUIDBytes processorClassId = classId (0xABCDEF01, 0x9182FAEB, "Pwck", "Drsl");
const TUIDBytes controllerClassId = classId (0xABCDEF01, 0x1234ABCD, "Pwck", "Drsl");

Vst3Bundle::Vst3Bundle (const std::string& bundlePath)
{
    const auto library = bundlePath + "/Contents/x86_64-linux/Drissel.so";
    // RTLD_NOW resolves undefined functions at once, so a missing one fails here with a message
    // instead of at its first call. RTLD_LOCAL keeps the plug-in's symbols from resolving those of
    // libraries loaded later.
    handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = dlerror();
        return;
    }

    auto moduleEntry = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry"));
    auto getFactory = reinterpret_cast<IPluginFactory* (PLUGIN_API*) ()> (dlsym (handle, "GetPluginFactory"));
    // The order of the tests matters: the entry function is called only once both symbols are
    // known to exist, and the factory is requested only after it succeeds.
    if (moduleEntry == nullptr || getFactory == nullptr || ! moduleEntry (handle))
    {
        error = "ModuleEntry or GetPluginFactory missing or failed";
        return;
    }
    factory = getFactory();
    if (factory == nullptr)
        error = "GetPluginFactory returned no factory";
}

Vst3Bundle::~Vst3Bundle()
{
    // The factory's code is in the library, so it is released before the module is exited and
    // closed.
    if (factory != nullptr)
        factory->release();
    if (handle != nullptr)
    {
        if (auto moduleExit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
            moduleExit();
        dlclose (handle);
    }
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // A negative request counts as 0, and a position past the end leaves nothing to read. With 10
    // bytes and position 8, a request for 4 yields 2. A short read still returns kResultOk, so the
    // caller must look at numBytesRead.
    const auto count = std::min ((size_t) std::max (numBytes, 0), bytes.size() - std::min (position, bytes.size()));
    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    // Overwrites in place and grows only when needed. After a seek past the end, resize fills the
    // gap with zeros: 4 bytes, position 6 and 2 written give 8 bytes, with 4 and 5 zero.
    if (position + (size_t) numBytes > bytes.size())
        bytes.resize (position + (size_t) numBytes);
    std::memcpy (bytes.data() + position, buffer, (size_t) numBytes);
    position += (size_t) numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // A mode other than current or end counts from the start. With 10 bytes, -2 from the end gives
    // 8. Positions past the end are accepted; a negative one is refused and leaves the position
    // unchanged.
    const int64 base = mode == kIBSeekCur ? (int64) position : mode == kIBSeekEnd ? (int64) bytes.size() : 0;
    if (base + pos < 0)
        return kInvalidArgument;
    position = (size_t) (base + pos);
    if (result != nullptr)
        *result = base + pos;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = (int64) position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** object)
{
    if (std::memcmp (iid, FUnknown_iid, sizeof (TUID)) == 0 || std::memcmp (iid, IBStream_iid, sizeof (TUID)) == 0)
    {
        // The count is kept for the interface's sake only: release() never deletes, so a stream
        // can live on the stack, and a pointer kept beyond its scope would dangle.
        addRef();
        *object = this;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

Vst3Instance::Vst3Instance (IPluginFactory& factory)
{
    // Returning early still leaves a constructed object, so the destructor runs and cleans up
    // whatever was created before the failure.
    if (factory.createInstance (reinterpret_cast<const char*> (processorClassId.data()), Vst::IComponent_iid,
                                reinterpret_cast<void**> (&component)) != kResultOk
        || component == nullptr || component->initialize (nullptr) != kResultOk)
    {
        error = "no processor component";
        return;
    }
    if (factory.createInstance (reinterpret_cast<const char*> (controllerClassId.data()), Vst::IEditController_iid,
                                reinterpret_cast<void**> (&controller)) != kResultOk
        || controller == nullptr || controller->initialize (nullptr) != kResultOk)
    {
        error = "no edit controller";
        return;
    }
    // The results are judged by the pointers, which start as null. Each one obtained holds a
    // reference that the destructor releases.
    component->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&componentConnection));
    controller->queryInterface (Vst::IConnectionPoint_iid, reinterpret_cast<void**> (&controllerConnection));
    if (componentConnection == nullptr || controllerConnection == nullptr
        || componentConnection->connect (controllerConnection) != kResultOk
        || controllerConnection->connect (componentConnection) != kResultOk)
    {
        error = "component and controller cannot be connected";
        return;
    }
    MemoryStream state;
    component->getState (&state);
    // getState leaves the position after the last byte written; without the rewind the controller
    // would read nothing.
    state.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&state);
}

Vst3Instance::~Vst3Instance()
{
    // Teardown runs backwards: the link is cut while both ends still exist, then the controller
    // goes, then the component, each terminated before its last reference here is released.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    for (auto* connection : { componentConnection, controllerConnection })
        if (connection != nullptr)
            connection->release();
    if (controller != nullptr)
    {
        controller->terminate();
        controller->release();
    }
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

StateBytes Vst3Instance::saveState()
{
    MemoryStream stream;
    // An empty result stands for failure. The component must exist, so error has to be checked
    // first.
    if (component->getState (&stream) != kResultOk)
        return {};
    return stream.content();
}

tresult Vst3Instance::loadState (const StateBytes& bytes)
{
    MemoryStream stream (bytes);
    const auto result = component->setState (&stream);

    // The controller gets the state saved back from the component, not the bytes passed in, so it
    // follows what the component really holds even if setState refused or changed them. A new
    // stream starts at position 0 and needs no rewind.
    MemoryStream current (saveState());
    controller->setComponentState (&current);
    return result;
}
