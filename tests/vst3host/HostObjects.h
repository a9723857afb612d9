// The objects a host lends to the plug-in: its application context, byte streams for the saved
// state and the parameter changes that come with a block. All live on the host's side for the
// whole check; their reference counts are kept for the plug-in's sake only.
#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <atomic>
#include <memory>
#include <vector>

// release() only lowers the count and never deletes the object, which stays the property of the
// host code that made it. The count starts at 1 for the host itself, so a plug-in that balances
// its calls leaves it at 1.
class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** object) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    // Atomic, so that calls from several threads keep the count exact.
    std::atomic<Steinberg::uint32> references { 1 };
};

// Reading and writing share one position, as in a file opened for both, so state just written must
// be rewound before it is handed over for loading.
class MemoryStream final : public Steinberg::IBStream
{
public:
    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    void rewind() { position = 0; }
    size_t size() const { return bytes.size(); }
    // Refers to the stream's own storage; a later write may reallocate it and invalidate pointers
    // into the result.
    const std::vector<char>& data() const { return bytes; }

private:
    std::vector<char> bytes;
    size_t position = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};

// One value per parameter, at the start of the block.
class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    void add (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    // Refuses new queues, so the plug-in cannot extend the list the host sends. index is still
    // set, so the caller does not read an uninitialised value.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID&, Steinberg::int32& index) override
    {
        index = 0;
        return nullptr;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    // Holds a single point whose id and value are fixed at construction, so index 0 is the only
    // one within getPointCount().
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        Queue (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) : id (id), value (value) {}

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return 1; }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset, Steinberg::Vst::ParamValue& point) override;
        // Refused, so the count of 1 stays true; the index argument is left untouched.
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32, Steinberg::Vst::ParamValue, Steinberg::int32&) override
        {
            return Steinberg::kResultFalse;
        }

        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
        // Must not delete: the unique_ptr in queues owns the object and would free it a second
        // time.
        Steinberg::uint32 PLUGIN_API release() override { return --references; }

    private:
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
        std::atomic<Steinberg::uint32> references { 1 };
    };

    // Held by pointer so that a queue's address stays the same when the vector grows. The vector
    // could not relocate Queue objects anyway, since their atomic member can be neither copied nor
    // moved.
    std::vector<std::unique_ptr<Queue>> queues;
    std::atomic<Steinberg::uint32> references { 1 };
};
