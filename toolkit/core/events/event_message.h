#pragma once
// EventMessage: the pooled wrapper in which a payload travels to the event
// bus's listeners. It goes back to its pool when the dispatch ends, so a
// listener reads it during its call and keeps the payload, not the message.
#include <any>
#include <string_view>
#include <typeinfo>

#include "toolkit/core/pool/poolable_object.h"

namespace Orvane::Core {

class EventMessage : public PoolableObject<EventMessage> {
public:
    std::any _data;          // the payload; empty for none
    std::string_view _key;   // the event being dispatched

    // The payload as a T, or null when it is none or another type; another
    // type is logged, naming both ("const char*" where std::string was asked
    // for is a string literal sent as is).
    template <class T>
    const T* Data() const {
        const T* payload = std::any_cast<T>(&_data);
        if (!payload && _data.has_value()) ReportMismatch(typeid(T));
        return payload;
    }

    void OnSentToPool() override {
        PoolableObject::OnSentToPool();
        _data.reset();
        _key = {};
    }

private:
    void ReportMismatch(const std::type_info& asked) const;
};

}  // namespace Orvane::Core
