/*
 * Replaces the global allocation functions, and with glibc the C allocators too, so that each
 * allocation on a thread bumps that thread's count while a ScopedAllocationCounter is open there.
 * countingDepth lets counters nest, and each counter reports only the allocations made since it
 * started. Freeing is not counted.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Counts every heap allocation of the counting thread: operator new and, with glibc, malloc,
// calloc and realloc too, which JUCE's containers (HeapBlock, Array, MidiBuffer) use.

namespace
{
thread_local long allocationCount = 0;
thread_local int countingDepth = 0;

inline void countAllocation()
{
    if (countingDepth > 0)
        ++allocationCount;
}
} // namespace

#if defined(__GLIBC__)
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);

void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    countAllocation();
    return __libc_realloc (p, size);
}
}

namespace
{
// Calls __libc_malloc rather than the replaced malloc, so a new already counted in allocate is not
// counted twice; a zero size asks for one byte.
void* rawAllocate (std::size_t size) { return __libc_malloc (size == 0 ? 1 : size); }
} // namespace
#else
namespace
{
void* rawAllocate (std::size_t size) { return std::malloc (size == 0 ? 1 : size); }
} // namespace
#endif

namespace
{
void* allocate (std::size_t size)
{
    countAllocation();
    if (void* p = rawAllocate (size))
        return p;
    // The throwing forms raise bad_alloc here; the nothrow forms below turn it into null.
    throw std::bad_alloc();
}
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationCount) { ++countingDepth; }
ScopedAllocationCounter::~ScopedAllocationCounter() { --countingDepth; }
long ScopedAllocationCounter::count() const { return allocationCount - startCount; }

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
// free matches the malloc family that allocate draws from.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
