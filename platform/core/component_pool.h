#pragma once
// Storage for components: one free list per 8-byte size class, carved from
// 64 KiB blocks, so components of one class sit side by side in memory and a
// per-frame pass over them stays in cache. Main thread only, like the world.
#include <cstddef>

namespace platform {

class ComponentPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size);
};

}  // namespace platform
