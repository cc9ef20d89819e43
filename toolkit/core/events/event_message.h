#pragma once
// EventMessage: the pooled wrapper in which a payload travels to the event
// bus's listeners. It goes back to its pool when the dispatch ends, so a
// listener reads it during its call and keeps the payload, not the message.
#include <any>

#include "toolkit/core/pool/poolable_object.h"

namespace Orvane::Core {

class EventMessage : public PoolableObject<EventMessage> {
public:
    std::any _data;  // the payload; empty for none

    // The payload as a T, or null when it is none or another type.
    template <class T>
    const T* Data() const {
        return std::any_cast<T>(&_data);
    }

    void OnSentToPool() override {
        PoolableObject::OnSentToPool();
        _data.reset();
    }
};

}  // namespace Orvane::Core
