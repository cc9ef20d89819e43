#pragma once
// What the engine keeps about a component outside the component itself: the
// life-cycle points it defines, its places in the world's
// per-phase lists and the head of its Routines. None of this is read by a
// per-frame pass, so it lives in a table by object slot and the component
// keeps only what every frame touches (see Component), which lets a pass over
// thousands of components stay in cache.
//
//   ComponentRecord& r = ComponentRecord::Of(component.Slot());
// Records sit in fixed pages: a reference stays valid while others are added.
// A slot's page exists once a component has been made in it (Prepare).
#include <cstdint>

namespace platform {

struct ComponentRecord {
    uint32_t phases = 0;
    int32_t startIndex = -1, updateIndex = -1, lateIndex = -1, fixedIndex = -1;
    uint32_t routines = 0;  // first of its Routines (the scheduler's list)

    static constexpr uint32_t kPageBits = 10;
    // Inline: type lookups ask for the class record of every component they meet.
    static ComponentRecord& Of(uint32_t slot) { return _pages[slot >> kPageBits][slot & ((1u << kPageBits) - 1)]; }
    // Makes the slot's page if needed and gives it a fresh record.
    static ComponentRecord& Prepare(uint32_t slot);

private:
    static inline ComponentRecord** _pages = nullptr;  // never freed: components may go during exit
    static inline uint32_t _pageCount = 0;
};

}  // namespace platform
