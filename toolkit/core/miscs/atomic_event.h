#pragma once
// AtomicEvent<Args...>: a multicast event whose listener list is immutable
// and swapped atomically, so listeners may subscribe and unsubscribe from
// any thread while the owning thread raises it. A raise calls the list held
// at that moment, outside any lock; listeners whose target has gone are skipped.
// (A small mutex guards the pointer and the writers' copies; libstdc++'s
// atomic<shared_ptr> would do, but the thread sanitizer reports its inner lock.)
//
//   Connection c = onOpen.Connect(Handler::From([](bool) { ... }));  // removed with c
//   onOpen.Subscribe(handler); onOpen.Unsubscribe(handler);          // or by equality
#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "toolkit/core/connection.h"
#include "toolkit/core/miscs/miscs.h"
#include "toolkit/core/safe_delegate.h"

namespace Orvane::Miscs {

template <class... Args>
class AtomicEvent {
public:
    using Handler = Core::SafeDelegate<Args...>;
    using List = std::vector<Handler>;

    AtomicEvent() = default;
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    void Subscribe(const Handler& handler) {
        if (!handler) return;
        _state->Update([&](List& list) { list.push_back(handler); });
    }
    // Removes the last subscription equal to `handler`.
    void Unsubscribe(const Handler& handler) { _state->Remove(handler); }
    // Subscribes `handler` until the returned connection ends (or this event does).
    [[nodiscard]] Core::Connection Connect(const Handler& handler) {
        if (!handler) return {};
        Subscribe(handler);
        std::weak_ptr<State> state = _state;
        return Core::Connection(state, [state, handler] {
            if (auto s = state.lock()) s->Remove(handler);
        });
    }
    // `handler` becomes the only listener (none when it is empty).
    void Reset(const Handler& handler) {
        auto list = std::make_shared<List>();
        if (handler) list->push_back(handler);
        _state->Store(std::move(list));
    }
    void Invoke(Args... args) const {
        auto list = _state->Load();
        if (!list) return;
        for (const Handler& h : *list) h(args...);
    }
    bool Empty() const {
        auto list = _state->Load();
        return !list || list->empty();
    }
    size_t Count() const {
        auto list = _state->Load();
        return list ? list->size() : 0;
    }

private:
    struct State {
        std::shared_ptr<const List> Load() const {
            std::lock_guard<std::mutex> guard(swap);
            return list;
        }
        void Store(std::shared_ptr<const List> next) {
            std::shared_ptr<const List> old;
            std::lock_guard<std::mutex> guard(swap);
            old = std::exchange(list, std::move(next));  // the old list is freed after the lock
        }
        // Copy, change and swap in, one writer at a time.
        template <class F>
        void Update(F change) {
            std::shared_ptr<const List> old;
            std::lock_guard<std::mutex> guard(swap);
            auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
            change(*next);
            old = std::exchange(list, std::move(next));
        }
        void Remove(const Handler& handler) {
            Update([&](List& l) {
                auto it = std::find(l.rbegin(), l.rend(), handler);
                if (it != l.rend()) l.erase(std::next(it).base());
            });
        }

        mutable std::mutex swap;
        std::shared_ptr<const List> list;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace Orvane::Miscs
