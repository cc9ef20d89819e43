#pragma once
// AtomicEvent<Args...>: a multicast event whose listener list is immutable
// and swapped atomically, so listeners may subscribe and unsubscribe from
// any thread while the owning thread raises it. A raise calls the list held
// at that moment; listeners whose target has gone are skipped.
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "toolkit/core/safe_delegate.h"

namespace Orvane::Core::Miscs {

template <class... Args>
class AtomicEvent {
public:
    using Handler = SafeDelegate<Args...>;
    using List = std::vector<Handler>;

    void Subscribe(const Handler& handler) {
        if (!handler) return;
        Update([&](List& list) { list.push_back(handler); });
    }
    // Removes the last subscription equal to `handler`.
    void Unsubscribe(const Handler& handler) {
        Update([&](List& list) {
            auto it = std::find(list.rbegin(), list.rend(), handler);
            if (it != list.rend()) list.erase(std::next(it).base());
        });
    }
    // `handler` becomes the only listener (none when it is empty).
    void Reset(const Handler& handler) {
        auto list = std::make_shared<List>();
        if (handler) list->push_back(handler);
        _list.store(std::move(list));
    }
    void Invoke(Args... args) const {
        auto list = _list.load();
        if (!list) return;
        for (const Handler& h : *list) h(args...);
    }
    bool Empty() const {
        auto list = _list.load();
        return !list || list->empty();
    }
    size_t Count() const {
        auto list = _list.load();
        return list ? list->size() : 0;
    }

private:
    // Copy, change, swap in; retried when another thread swapped first.
    template <class F>
    void Update(F change) {
        std::shared_ptr<const List> current = _list.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            std::shared_ptr<const List> proposed = std::move(next);
            if (_list.compare_exchange_weak(current, proposed)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _list;
};

}  // namespace Orvane::Core::Miscs
