#pragma once

// Counts heap allocations made by the current thread while a scope is open.
// The test binary replaces the global operator new to make this possible.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();
    long count() const;

private:
    long startCount;
};
