/*
 * Replaces the global operator new and delete with versions over malloc and free that count each
 * request, once for the process and once for the calling thread. Under the sanitizers the
 * replacements are left out and both counts stay 0.
 */
#include "platform/core/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these macros; Clang answers through __has_feature, asked in a nested #if because a
// compiler without it could not parse the call.
#define QUELLIX_NO_ALLOC_COUNT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUELLIX_NO_ALLOC_COUNT 1
#endif
#endif

namespace platform {
namespace {
std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;  // constant-initialised: safe inside operator new
}

uint64_t AllocCounter::Count() { return g_allocations.load(std::memory_order_relaxed); }
uint64_t AllocCounter::ThisThread() { return t_allocations; }

#ifdef QUELLIX_NO_ALLOC_COUNT
bool AllocCounter::Enabled() { return false; }
#else
bool AllocCounter::Enabled() { return true; }
#endif

}  // namespace platform

#ifndef QUELLIX_NO_ALLOC_COUNT
namespace {
void* Allocate(std::size_t size) {
    // Relaxed is enough: only the total matters, and no other memory is ordered by it.
    platform::g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++platform::t_allocations;
    // malloc(0) may return null, which the loop would take for running out of memory.
    if (size == 0) size = 1;
    for (;;) {
        if (void* p = std::malloc(size)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free memory for another try, throw, or remove itself, after which the
        // next failure throws bad_alloc.
        handler();
    }
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
