#include "platform/core/component_pool.h"

#include <new>
#include <vector>

#include "platform/core/sanitizers.h"

namespace platform {
namespace {
// The stride is the object's own size: a class's components lie back to back,
// so a pass walks them in address order with no gaps. An 8-byte grain keeps
// the alignment a class can need: a size that is an odd multiple of 8 has an
// alignment of at most 8, and even multiples start at 16 from a 16-aligned block.
constexpr std::size_t kGrain = 8;
constexpr std::size_t kClasses = 128;  // up to 1 KiB; larger ones use the heap
constexpr std::size_t kBlock = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};
struct Pools {
    FreeNode* free[kClasses] = {};
    char* cursor[kClasses] = {};
    char* end[kClasses] = {};
};
// Never freed: components may be released during exit.
Pools& P() {
    static Pools* p = new Pools;
    return *p;
}
}  // namespace

// Under the address sanitizer every component gets its own heap block, so a
// use after destroy is reported instead of landing in a recycled neighbour.
#if defined(QUELLIX_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* ComponentPool::Allocate(std::size_t size) {
    if (!kPooled) return ::operator new(size);
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (c >= kClasses) return ::operator new(size);
    Pools& p = P();
    if (FreeNode* n = p.free[c]) {
        p.free[c] = n->next;
        return n;
    }
    const std::size_t bytes = c * kGrain;
    if (!p.cursor[c] || bytes > static_cast<std::size_t>(p.end[c] - p.cursor[c])) {
        p.cursor[c] = static_cast<char*>(::operator new(kBlock));
        p.end[c] = p.cursor[c] + kBlock;
    }
    void* out = p.cursor[c];
    p.cursor[c] += bytes;
    return out;
}

void ComponentPool::Free(void* ptr, std::size_t size) {
    if (!ptr) return;
    if (!kPooled) return ::operator delete(ptr);
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (c >= kClasses) {
        ::operator delete(ptr);
        return;
    }
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = P().free[c];
    P().free[c] = n;
}

}  // namespace platform
