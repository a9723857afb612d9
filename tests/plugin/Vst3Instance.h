// The built VST3 bundle as a host meets it through the raw VST3 interfaces: the binary loaded
// and entered, and instances of the processor component with its edit controller, initialised
// and connected to each other; byte streams for the saved state.
#pragma once

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

using TUIDBytes = std::array<unsigned char, 16>;

// A class ID given as four 32-bit words, each stored big-endian, as VST3 does outside Windows.
TUIDBytes classId (uint32_t w1, uint32_t w2, const char* w3, const char* w4);

extern const TUIDBytes processorClassId;
extern const TUIDBytes controllerClassId;

class Vst3Bundle
{
public:
    explicit Vst3Bundle (const std::string& bundlePath);
    ~Vst3Bundle();
    Vst3Bundle (const Vst3Bundle&) = delete;
    Vst3Bundle& operator= (const Vst3Bundle&) = delete;

    // Empty when the factory is there; otherwise what went wrong.
    std::string error;
    Steinberg::IPluginFactory* factory = nullptr;

private:
    void* handle = nullptr;
};

using StateBytes = std::vector<char>;

class MemoryStream final : public Steinberg::IBStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (StateBytes content) : bytes (std::move (content)) {}

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

    const StateBytes& content() const { return bytes; }

private:
    StateBytes bytes;
    size_t position = 0;
    std::atomic<Steinberg::uint32> references { 1 };
};

class Vst3Instance
{
public:
    explicit Vst3Instance (Steinberg::IPluginFactory& factory);
    ~Vst3Instance();
    Vst3Instance (const Vst3Instance&) = delete;
    Vst3Instance& operator= (const Vst3Instance&) = delete;

    // Empty when the instance is complete; otherwise what went wrong.
    std::string error;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;

    StateBytes saveState();
    // Hands the bytes to the component as a host loading a project does, then shows the
    // component's state to the controller as a host does after loading.
    Steinberg::tresult loadState (const StateBytes& bytes);

private:
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
};
