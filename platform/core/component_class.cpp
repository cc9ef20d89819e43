#include "platform/core/component_class.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace {

struct Classes {
    std::deque<ComponentClass> records;  // stable addresses
    std::unordered_map<const std::type_info*, ComponentClass*> byInfo;
    std::vector<component_class_detail::Probe> probes;  // by query
};

Classes& All() {
    static Classes classes;
    return classes;
}

// Enters a new record in the table components index by their number.
void Number(ComponentClass& k) {
    using component_class_detail::g_classes;
    static size_t capacity = 1;
    if (k.number >= capacity) {
        const size_t grown = std::max<size_t>(16, capacity * 2);
        auto** table = new ComponentClass*[grown]();
        std::memcpy(table, g_classes, capacity * sizeof(ComponentClass*));
        if (g_classes != component_class_detail::g_unattached) delete[] g_classes;
        g_classes = table;
        capacity = grown;
    }
    g_classes[k.number] = &k;
}

}  // namespace

ComponentClass& ComponentClass::For(const Component& c) {
    Classes& all = All();
    const std::type_info* info = &typeid(c);
    if (auto it = all.byInfo.find(info); it != all.byInfo.end()) return *it->second;
    // A second copy of one class's type_info (another shared object) names the same class.
    for (ComponentClass& k : all.records)
        if (*k.type == *info) return *(all.byInfo[info] = &k);
    if (all.records.size() >= UINT16_MAX) throw std::length_error("too many component classes");
    ComponentClass& k = all.records.emplace_back();
    k.type = info;
    k.number = static_cast<uint16_t>(all.records.size());
    Number(k);
    all.byInfo[info] = &k;
    return k;
}

namespace component_class_detail {

uint32_t NewQuery(Probe probe) {
    All().probes.push_back(probe);
    return static_cast<uint32_t>(All().probes.size() - 1);
}

void* Resolve(Component* c, uint32_t query) {
    ComponentClass& k = c->Class() ? *c->Class() : ComponentClass::For(*c);
    if (query >= k.offsets.size()) k.offsets.resize(All().probes.size(), ComponentClass::kUnknown);
    int32_t& at = k.offsets[query];
    if (at == ComponentClass::kUnknown) {
        // The offset is fixed for a most-derived class, so one component answers for all.
        void* found = All().probes[query](c);
        at = found ? static_cast<int32_t>(static_cast<char*>(found) - reinterpret_cast<char*>(c))
                   : ComponentClass::kNotA;
    }
    return at == ComponentClass::kNotA ? nullptr : reinterpret_cast<char*>(c) + at;
}

}  // namespace component_class_detail

}  // namespace platform
