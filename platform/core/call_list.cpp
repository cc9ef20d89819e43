/*
 * Keeps components in an array whose length stays fixed while a pass runs. Add and Remove go
 * through the place number in the component's record, negative when it is not in the list. Settle
 * closes the holes and renumbers once the outermost pass ends.
 */
#include "platform/core/call_list.h"

#include "platform/core/component.h"

namespace platform {

namespace {
int32_t& PlaceOf(Component* c, CallList::Place place) { return ComponentRecord::Of(c->Slot()).*place; }

struct Vacancy final : Component {
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};
}  // namespace

// Made with the world's lists, before any scene; never attached, never freed.
Component* CallList::Hole() {
    static Component* const hole = new Vacancy;
    return hole;
}

CallList::CallList(Place place) : _place(place) { Hole(); }

void CallList::Add(Component* c) {
    int32_t& at = PlaceOf(c, _place);
    if (at >= 0) return;
    // Size before the push is the new place in either list: with 5 items and 1 waiting it is 6,
    // which Remove reads as _waiting[1].
    at = static_cast<int32_t>(Size());
    (_passes ? _waiting : _items).push_back(c);
}

void CallList::Remove(Component* c) {
    int32_t& at = PlaceOf(c, _place);
    if (at < 0) return;
    const size_t i = static_cast<size_t>(at), n = _items.size();
    if (i < n) _items[i] = Hole(), _holes = true;
    else _waiting[i - n] = nullptr;  // never walked: a plain gap
    at = -1;
}

size_t CallList::Count() const {
    size_t count = 0;
    for (Component* c : _items) count += c != Hole();
    for (Component* c : _waiting) count += c != nullptr;
    return count;
}

void CallList::Settle() {
    if (_holes) {
        size_t w = 0;
        // Closes up in place, as w never passes the reading position: A, hole, B puts B at place
        // 1.
        for (Component* c : _items)
            if (c != Hole()) PlaceOf(c, _place) = static_cast<int32_t>(w), _items[w++] = c;
        _items.resize(w);
        _holes = false;
    }
    for (Component* c : _waiting)
        if (c) PlaceOf(c, _place) = static_cast<int32_t>(_items.size()), _items.push_back(c);
    _waiting.clear();
}

}  // namespace platform
