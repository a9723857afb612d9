// Owns one reference to a VST3 interface, as a host holds the objects a plug-in hands out.
#pragma once

#include <pluginterfaces/base/funknown.h>

#include <utility>

template <typename Interface>
class ComPtr
{
public:
    ComPtr() = default;
    ComPtr (const ComPtr&) = delete;
    ComPtr& operator= (const ComPtr&) = delete;
    ComPtr (ComPtr&& other) noexcept : object (std::exchange (other.object, nullptr)) {}
    ComPtr& operator= (ComPtr&& other) noexcept
    {
        reset();
        object = std::exchange (other.object, nullptr);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (object != nullptr)
            std::exchange (object, nullptr)->release();
    }

    // For the calls that hand out a new reference through a void** argument.
    void** put()
    {
        reset();
        return reinterpret_cast<void**> (&object);
    }

    Interface* get() const { return object; }
    Interface* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }

    // Asks the object for another of its interfaces; empty when it has none.
    template <typename Other>
    ComPtr<Other> query (const Steinberg::TUID iid) const
    {
        ComPtr<Other> other;
        if (object == nullptr || object->queryInterface (iid, other.put()) != Steinberg::kResultOk)
            other.reset();
        return other;
    }

private:
    Interface* object = nullptr;
};
