/*
 * Replaces the global heap functions so that calls made on an armed thread are counted in that
 * thread's own counters. A call enters a replacement, which notes it and then forwards it to
 * glibc's __libc_ functions or to std::malloc and its relatives. The armed flag and both counters
 * are thread-local, so they need neither locks nor atomics. arm() has to run before the measured
 * code and disarm() after it, both on the thread being measured.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

namespace
{
// Thread-locals of trivial type need no construction, so touching them never allocates.
thread_local bool armed = false;
thread_local long allocations = 0;
thread_local long deallocations = 0;

void noteAllocation() noexcept
{
    if (armed)
        ++allocations;
}

// A null pointer is left out because freeing it does nothing to the heap.
void noteDeallocation (const void* p) noexcept
{
    if (armed && p != nullptr)
        ++deallocations;
}
} // namespace

namespace AllocationCounter
{
// Starts from zero each time, so windows do not nest: a second arm() before disarm() drops what
// was counted so far.
void arm()
{
    allocations = 0;
    deallocations = 0;
    armed = true;
}

// Counting stops before the totals are read. They stay in place until the next arm() clears them.
Counts disarm()
{
    armed = false;
    return { allocations, deallocations };
}
} // namespace AllocationCounter

//==============================================================================
// The C allocation functions. glibc's own entry points stay reachable under their __libc_ names,
// so the program can define malloc itself. Sanitizers bring their own malloc, so under them only
// operator new and delete are counted.
#if defined(__GLIBC__) && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
 #define DRISSEL_COUNTS_C_ALLOCATIONS 1

// C linkage gives the definitions below the plain symbol names that C code and other libraries
// link against, so their calls can land here too.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size) noexcept
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size) noexcept
{
    noteAllocation();
    return __libc_calloc (count, size);
}

// One call counts as one allocation and no deallocation, whether the block stays in place or
// moves.
void* realloc (void* p, size_t size) noexcept
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Reports failure through the return value, and writes *result only once memory was obtained.
int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    noteAllocation();
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}

void free (void* p) noexcept
{
    noteDeallocation (p);
    __libc_free (p);
}
}
#else
 #define DRISSEL_COUNTS_C_ALLOCATIONS 0
#endif

bool AllocationCounter::countsCAllocations()
{
    return DRISSEL_COUNTS_C_ALLOCATIONS != 0;
}

//==============================================================================
// operator new and delete in all their standard forms. When malloc is counted as well, the
// allocation is counted here and not again in malloc.
namespace
{
// The flag is lowered around std::malloc, which may be the counting version above. For 24 bytes on
// a freshly armed thread, noteAllocation() takes the count from 0 to 1, malloc then finds armed
// false and adds nothing, and the flag is put back. Returns null on failure and leaves throwing to
// the caller.
void* allocate (std::size_t size) noexcept
{
    const bool wasArmed = armed;
    noteAllocation();
    armed = false;
    // malloc (0) may return null, which callers would take for exhausted memory, so an empty
    // request asks for one byte.
    void* p = std::malloc (size != 0 ? size : 1);
    armed = wasArmed;
    return p;
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    // posix_memalign refuses alignments smaller than a pointer: with 8-byte pointers, 4 becomes 8
    // and 64 stays 64.
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    const bool wasArmed = armed;
    noteAllocation();
    armed = false;
    void* p = nullptr;
    if (posix_memalign (&p, align, size != 0 ? size : 1) != 0)
        p = nullptr;
    armed = wasArmed;
    return p;
}

// Serves plain and aligned blocks alike, since memory from posix_memalign also goes back through
// free(). The note has to come before the flag is lowered, or it would not count.
void release (void* p) noexcept
{
    const bool wasArmed = armed;
    noteDeallocation (p);
    armed = false;
    std::free (p);
    armed = wasArmed;
}

void* allocateOrThrow (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (void* p = allocateAligned (size, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
// The size and alignment arguments go unused because free() needs only the pointer.
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
