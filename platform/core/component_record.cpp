/*
 * Grows the two-level table of component records on demand and resets a slot's record whenever a
 * component is constructed in it.
 */
#include "platform/core/component_record.h"

#include <algorithm>
#include <cstring>

namespace platform {

ComponentRecord& ComponentRecord::Prepare(uint32_t slot) {
    const uint32_t page = slot >> kPageBits;
    if (page >= _pageCount) {
        // The page table grows; the pages themselves never move.
        const uint32_t count = std::max(page + 1, _pageCount * 2);
        auto** pages = new ComponentRecord*[count]();
        if (_pageCount) std::memcpy(pages, _pages, _pageCount * sizeof(ComponentRecord*));
        delete[] _pages;
        _pages = pages;
        _pageCount = count;
    }
    if (!_pages[page]) _pages[page] = new ComponentRecord[1u << kPageBits];
    // Whatever the slot held before is overwritten, so list indices start again at -1.
    return Of(slot) = ComponentRecord{};
}

}  // namespace platform
