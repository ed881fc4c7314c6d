/*
 * Replaces the test program's global operator new and delete with versions over malloc and free,
 * and counts each allocation made while the switch is on.
 */
#include "tests/engine/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void StartCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}

int StopCountingAllocations() {
    g_counting = false;
    return g_allocations;
}

// The test program's global allocation functions: the standard ones, counted while asked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc may return null for a size of 0, which would be taken for a failure and throw, so one
    // byte is requested instead.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
