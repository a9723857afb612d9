/*
 * Implements what the plug-in calls back into: the host's name, a byte stream in memory and a
 * read-only list of parameter values. All four classes answer interface queries through one shared
 * template, which hands out the object itself with an added reference. The stream keeps a single
 * position that read, write and seek all move, so whoever writes and then reads must go back
 * first.
 */
#include "HostObjects.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace
{
bool sameIid (const TUID a, const TUID b)
{
    return std::memcmp (a, b, sizeof (TUID)) == 0;
}

// Serves the two interfaces each object has, FUnknown and its own. Any other request gets a null
// pointer along with the error, so a caller that ignores the result does not use a stale pointer.
template <typename Interface>
tresult answer (Interface* self, const TUID wanted, const TUID own, void** object)
{
    if (sameIid (wanted, FUnknown_iid) || sameIid (wanted, own))
    {
        // The reference handed out belongs to the caller, who releases it.
        self->addRef();
        *object = self;
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}
} // namespace

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    const char text[] = "Drissel test host";
    // sizeof counts the terminator too, so the copied name ends in a null.
    for (size_t i = 0; i < sizeof (text); ++i)
        name[i] = (char16) text[i];
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID, TUID, void** object)
{
    // The plug-in's component and controller talk directly; no host messages are needed.
    *object = nullptr;
    return kNotImplemented;
}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** object)
{
    return answer (this, iid, Vst::IHostApplication_iid, object);
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // Clamps the request to what is left: with 10 bytes and position 8, asking for 4 gives 2. A
    // negative request, or a position beyond the end, gives 0.
    const auto count = std::min ((size_t) std::max (numBytes, 0), bytes.size() - std::min (position, bytes.size()));
    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = (int32) count;
    // Reading at the end still succeeds; the caller recognises the end by the count.
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0)
        return kInvalidArgument;
    if (numBytes == 0)
    {
        // A plug-in or a fuzzer may hand over no bytes and no buffer.
        if (numBytesWritten != nullptr)
            *numBytesWritten = 0;
        return kResultOk;
    }
    // Grows only when the write passes the end, and fills a gap left by seek with zeros: 2 bytes
    // written at position 6 of a 4-byte stream make it 8 long, with bytes 4 and 5 zero.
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
    // The base stays 0 for seeking from the start, and for an unknown mode.
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = (int64) position;
    else if (mode == kIBSeekEnd)
        base = (int64) bytes.size();

    const auto target = base + pos;
    // A target before the start leaves the position unchanged. One past the end is allowed: read
    // then finds nothing and write fills the gap.
    if (target < 0)
        return kInvalidArgument;
    position = (size_t) target;
    if (result != nullptr)
        *result = target;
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
    return answer (this, iid, IBStream_iid, object);
}

void ParameterChanges::add (Vst::ParamID id, Vst::ParamValue value)
{
    queues.push_back (std::make_unique<Queue> (id, value));
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    // An index out of range, negative included, yields null. The queue remains owned by this list
    // and gets no extra reference.
    return index >= 0 && (size_t) index < queues.size() ? queues[(size_t) index].get() : nullptr;
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** object)
{
    return answer (this, iid, Vst::IParameterChanges_iid, object);
}

tresult PLUGIN_API ParameterChanges::Queue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& point)
{
    // There is just the one point, so every other index is turned down with the outputs untouched.
    if (index != 0)
        return kResultFalse;
    sampleOffset = 0;
    point = value;
    return kResultOk;
}

tresult PLUGIN_API ParameterChanges::Queue::queryInterface (const TUID iid, void** object)
{
    return answer (this, iid, Vst::IParamValueQueue_iid, object);
}
