#pragma once

#include <array>
#include <atomic>

// How loud each playing grain was in the last block, for a display on another thread: the
// audio thread writes a peak per slot and then the number of slots in use. A reader sees whole
// values, possibly of two blocks.
class DRGrainLevelFeed
{
public:
    static constexpr int numSlots = 64;

    int size() const { return count.load (std::memory_order_acquire); }
    float level (int slot) const { return levels[(size_t) slot].load (std::memory_order_relaxed); }

    // The writer's side: the levels first, then how many of them count.
    void setLevel (int slot, float value) { levels[(size_t) slot].store (value, std::memory_order_relaxed); }
    void setSize (int newSize) { count.store (newSize, std::memory_order_release); }

    void clear()
    {
        for (auto& value : levels)
            value.store (0.0f, std::memory_order_relaxed);
        count.store (0);
    }

private:
    std::array<std::atomic<float>, numSlots> levels {};
    std::atomic<int> count { 0 };
};
