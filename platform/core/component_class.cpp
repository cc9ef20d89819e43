#include "platform/core/component_class.h"

#include <deque>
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

}  // namespace

ComponentClass& ComponentClass::For(const Component& c) {
    Classes& all = All();
    const std::type_info* info = &typeid(c);
    if (auto it = all.byInfo.find(info); it != all.byInfo.end()) return *it->second;
    // A second copy of one class's type_info (another shared object) names the same class.
    for (ComponentClass& k : all.records)
        if (*k.type == *info) return *(all.byInfo[info] = &k);
    ComponentClass& k = all.records.emplace_back();
    k.type = info;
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
