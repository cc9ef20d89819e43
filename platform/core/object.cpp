/*
 * Gives each object a slot in a process-wide table when it is constructed and takes the slot back
 * in the destructor. A slot and generation pair can thus be checked against the table alone,
 * without reading the object. Freed slots are reused, the latest first.
 */
#include "platform/core/object.h"

#include <vector>

namespace platform {
namespace {
struct SlotEntry {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<SlotEntry> slots{SlotEntry{}};  // slot 0 is never used: a zero Ref is null
    std::vector<uint32_t> free;
    size_t live = 0;
};
// Never freed: scenes held by other statics may release objects during exit.
Table& GetTable() {
    static Table* table = new Table;
    return *table;
}
}  // namespace

Object::Object() {
    Table& t = GetTable();
    if (t.free.empty()) {
        t.slots.push_back(SlotEntry{});
        _slot = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        _slot = t.free.back();
        t.free.pop_back();
    }
    t.slots[_slot].object = this;
    ++t.live;
}

Object::~Object() {
    Table& t = GetTable();
    SlotEntry& s = t.slots[_slot];
    s.object = nullptr;
    // Makes old pairs fail: one noted as slot 5, generation 1 no longer matches once this is 2,
    // even when a new object has taken slot 5.
    ++s.generation;
    t.free.push_back(_slot);
    --t.live;
}

uint32_t Object::Generation() const { return GetTable().slots[_slot].generation; }

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const Table& t = GetTable();
    return slot != 0 && slot < t.slots.size() && t.slots[slot].generation == generation &&
           t.slots[slot].object != nullptr;
}

Object* Object::Lookup(uint32_t slot, uint32_t generation) {
    return IsAlive(slot, generation) ? GetTable().slots[slot].object : nullptr;
}

size_t Object::LiveCount() { return GetTable().live; }

}  // namespace platform
