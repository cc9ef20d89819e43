#pragma once
// CallList: one of the world's per-phase lists of components. A pass walks
// the range the list had when it began: components added meanwhile wait in a
// side list and join when the pass ends, so the range never moves under the
// pass and a call needs no check of it. A removed component's place is taken
// by Hole(), a component whose per-frame points do nothing, until the pass
// ends: calling it costs a pass less than testing every place for a hole.
// Each component keeps its place in the list in its record (the member
// given), so adding and removing are constant time.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component_record.h"

namespace platform {

class Component;

class CallList {
public:
    using Place = int32_t ComponentRecord::*;
    explicit CallList(Place place);

    void Add(Component* c);
    void Remove(Component* c);
    // Components in the list, holes not counted.
    size_t Count() const;
    // Places taken, holes counted.
    size_t Size() const { return _items.size() + _waiting.size(); }

    // Calls `each` on every place present when the pass began: a component
    // not removed since, or Hole(). A pass begun inside another walks the
    // same range.
    template <class F>
    void Walk(F&& each) {
        Pass pass{*this};
        Component* const* items = _items.data();
        const size_t n = _items.size();
        for (size_t i = 0; i < n; ++i) each(items[i]);
    }
    // Where a removed component was; Update, LateUpdate and FixedUpdate do nothing.
    static Component* Hole();

private:
    // Ends the outermost pass however it ends: holes close, the waiting join.
    struct Pass {
        CallList& list;
        explicit Pass(CallList& l) : list(l) { ++list._passes; }
        ~Pass() {
            if (--list._passes == 0) list.Settle();
        }
    };
    void Settle();

    std::vector<Component*> _items;
    std::vector<Component*> _waiting;  // added during a pass: places from _items.size() on
    Place _place;
    int _passes = 0;
    bool _holes = false;
};

}  // namespace platform
