/*
 * Checks the counter itself: that it sees operator new and delete, sees buffer growth through
 * malloc, and stays blind to other threads. Each test arms, causes known heap traffic, disarms,
 * and only then compares.
 */
#include "AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>

// The real-time tests prove nothing unless the counter sees what it is meant to see.

TEST (AllocationCounter, SeesOperatorNewAndDeleteInTheirPlainAndAlignedForms)
{
    AllocationCounter::arm();
    // The operators are called directly because a compiler may remove a matching new and delete
    // expression, but not these calls.
    void* plain = ::operator new (24);
    ::operator delete (plain, 24);
    void* aligned = ::operator new (64, std::align_val_t { 64 });
    ::operator delete (aligned, std::align_val_t { 64 });
    void* array = ::operator new[] (8, std::nothrow);
    ::operator delete[] (array);
    const auto counts = AllocationCounter::disarm();

    // Three pairs give exactly 3. A result of 6 would mean that the malloc inside operator new was
    // counted as well.
    EXPECT_EQ (counts.allocations, 3);
    EXPECT_EQ (counts.deallocations, 3);
}

TEST (AllocationCounter, SeesAudioBufferGrowWhereMallocIsCounted)
{
    if (! AllocationCounter::countsCAllocations())
        GTEST_SKIP() << "this build counts operator new and delete only";

    juce::AudioBuffer<float> buffer (2, 16);
    AllocationCounter::arm();
    buffer.setSize (2, 4096);
    const auto counts = AllocationCounter::disarm();

    EXPECT_GE (counts.allocations, 1);
    EXPECT_GE (counts.deallocations, 1);
}

TEST (AllocationCounter, IgnoresOtherThreads)
{
    std::atomic<int> stage { 0 };
    std::thread other ([&stage]
    {
        // Waits for stage 1, set after arm(), so the 100 pairs fall inside the armed window.
        // Starting and joining the thread stay outside it.
        while (stage.load() != 1)
            std::this_thread::yield();
        for (int i = 0; i < 100; ++i)
            ::operator delete (::operator new (32));
        stage.store (2);
    });

    AllocationCounter::arm();
    stage.store (1);
    while (stage.load() != 2)
        std::this_thread::yield();
    const auto counts = AllocationCounter::disarm();
    other.join();

    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
}
