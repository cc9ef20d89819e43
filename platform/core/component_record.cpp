#include "platform/core/component_record.h"

#include <memory>
#include <vector>

namespace platform {
namespace {
constexpr uint32_t kPageBits = 10;
constexpr uint32_t kPage = 1u << kPageBits;

using Page = std::unique_ptr<ComponentRecord[]>;
// Never freed: components may be released during exit.
std::vector<Page>& Pages() {
    static auto* pages = new std::vector<Page>;
    return *pages;
}
}  // namespace

ComponentRecord& ComponentRecord::Of(uint32_t slot) {
    std::vector<Page>& pages = Pages();
    const uint32_t page = slot >> kPageBits;
    while (page >= pages.size()) pages.push_back(std::make_unique<ComponentRecord[]>(kPage));
    return pages[page][slot & (kPage - 1)];
}

}  // namespace platform
