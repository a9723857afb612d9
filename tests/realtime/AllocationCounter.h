#pragma once

// Counts heap traffic on the calling thread while armed. This program replaces the global
// operator new and delete, and with glibc also malloc and its relatives (juce::HeapBlock, and
// so juce::AudioBuffer, allocates through those directly). Other threads are never counted.
namespace AllocationCounter
{
struct Counts
{
    long allocations = 0;
    long deallocations = 0;

    Counts& operator+= (const Counts& other)
    {
        allocations += other.allocations;
        deallocations += other.deallocations;
        return *this;
    }
};

void arm();
Counts disarm();

// Whether malloc, calloc, realloc and free are counted too, not only operator new and delete.
bool countsCAllocations();
} // namespace AllocationCounter
