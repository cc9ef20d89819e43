/*
 * Keeps handlers in order and calls them with a new override. Owners are stored as slot and
 * generation, not as pointers, so their liveness can be tested after they are gone. Invoke first
 * prunes dead owners, then finds each subscriber again by id, because earlier handlers may have
 * changed the list; one added during the call waits for the next.
 */
#include "toolkit/application_stack/state_override_event.h"

#include <algorithm>

namespace Orvane::ApplicationStack {

uint64_t StateOverrideEvent::Add(Handler handler, const platform::Object* owner) {
    uint64_t id = _nextId++;
    _subscribers.push_back({id, std::move(handler), owner != nullptr, owner ? owner->Slot() : 0u,
                            owner ? owner->Generation() : 0u});
    return id;
}

void StateOverrideEvent::Remove(uint64_t id) {
    std::erase_if(_subscribers, [id](const Subscriber& s) { return s.id == id; });
}

bool StateOverrideEvent::HasSubscribers() const {
    // Pruning happens in Invoke, so entries with dead owners may still be listed and must not
    // count.
    return std::any_of(_subscribers.begin(), _subscribers.end(),
                       [](const Subscriber& s) { return !s.hasOwner || platform::Object::IsAlive(s.slot, s.generation); });
}

void StateOverrideEvent::Invoke(const StateOverride& value) {
    std::erase_if(_subscribers, [](const Subscriber& s) { return s.hasOwner && !platform::Object::IsAlive(s.slot, s.generation); });
    // A handler may subscribe or unsubscribe: walk a copy of the ids.
    std::vector<uint64_t> ids;
    ids.reserve(_subscribers.size());
    for (const Subscriber& s : _subscribers) ids.push_back(s.id);
    for (uint64_t id : ids) {
        auto it = std::find_if(_subscribers.begin(), _subscribers.end(), [id](const Subscriber& s) { return s.id == id; });
        if (it == _subscribers.end()) continue;
        // A handler called earlier in this pass may have destroyed this owner.
        if (it->hasOwner && !platform::Object::IsAlive(it->slot, it->generation)) continue;
        Handler handler = it->handler;  // the handler may remove itself
        handler(value);
    }
}

}  // namespace Orvane::ApplicationStack
