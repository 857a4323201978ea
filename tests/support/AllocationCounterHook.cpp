#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

// Counts every heap allocation of the counting thread in the sanitized builds (AddressSanitizer,
// ThreadSanitizer), where the sanitizer owns malloc and operator new and AllocationCounter.cpp
// cannot replace them. The sanitizer's allocation hook sees each allocation, whichever function
// made it.

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*mallocHook) (const volatile void*, std::size_t),
                                                          void (*freeHook) (const volatile void*));

namespace
{
thread_local long allocationCount = 0;
thread_local int countingDepth = 0;

void onAllocation (const volatile void*, std::size_t)
{
    if (countingDepth > 0)
        ++allocationCount;
}

void onFree (const volatile void*) {}

// Before main, so before any test counts.
const bool hooksInstalled = [] {
    if (__sanitizer_install_malloc_and_free_hooks (&onAllocation, &onFree) == 0)
        std::abort();
    return true;
}();
} // namespace

ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationCount) { ++countingDepth; }
ScopedAllocationCounter::~ScopedAllocationCounter() { --countingDepth; }
long ScopedAllocationCounter::count() const { return allocationCount - startCount; }
