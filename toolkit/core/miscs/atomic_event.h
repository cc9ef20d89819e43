#pragma once
// AtomicEvent<Args...>: a multicast event whose listener list is immutable
// and swapped atomically, so listeners may subscribe and unsubscribe from
// any thread while the owning thread raises it. A raise calls the list held
// at that moment, outside any lock; listeners whose target has gone are skipped.
// (A small mutex guards the pointer and the writers' copies; libstdc++'s
// atomic<shared_ptr> would do, but the thread sanitizer reports its inner lock.)
#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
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
        Store(std::move(list));
    }
    void Invoke(Args... args) const {
        auto list = Load();
        if (!list) return;
        for (const Handler& h : *list) h(args...);
    }
    bool Empty() const {
        auto list = Load();
        return !list || list->empty();
    }
    size_t Count() const {
        auto list = Load();
        return list ? list->size() : 0;
    }

private:
    std::shared_ptr<const List> Load() const {
        std::lock_guard<std::mutex> guard(_swap);
        return _list;
    }
    void Store(std::shared_ptr<const List> list) {
        std::shared_ptr<const List> old;
        std::lock_guard<std::mutex> guard(_swap);
        old = std::exchange(_list, std::move(list));  // the old list is freed after the lock
    }
    // Copy, change and swap in, one writer at a time.
    template <class F>
    void Update(F change) {
        std::shared_ptr<const List> old;
        std::lock_guard<std::mutex> guard(_swap);
        auto next = _list ? std::make_shared<List>(*_list) : std::make_shared<List>();
        change(*next);
        old = std::exchange(_list, std::move(next));
    }

    mutable std::mutex _swap;
    std::shared_ptr<const List> _list;
};

}  // namespace Orvane::Core::Miscs
