#pragma once
// The stack's "override changed" event. Subscribers are called in the order
// they subscribed; one whose owner object was destroyed is dropped, never called.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "toolkit/application_stack/state_override.h"

namespace Orvane::ApplicationStack {

class StateOverrideEvent {
public:
    using Handler = std::function<void(const StateOverride&)>;

    // Returns an id for Remove. `owner`, when given, is tested for liveness before each call.
    uint64_t Add(Handler handler, const platform::Object* owner = nullptr);
    void Remove(uint64_t id);
    bool HasSubscribers() const;
    void Invoke(const StateOverride& value);

private:
    struct Subscriber {
        uint64_t id;
        Handler handler;
        bool hasOwner;
        uint32_t slot, generation;
    };
    std::vector<Subscriber> _subscribers;
    uint64_t _nextId = 1;
};

}  // namespace Orvane::ApplicationStack
