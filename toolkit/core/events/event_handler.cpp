/*
 * A process-wide event bus from text keys to ordered callback lists. Adding and removing build a
 * changed copy and swap the shared pointer, which lets listeners change the bus while it is
 * dispatching. TriggerEvent wraps a payload in a pooled message and passes it to
 * TriggerEventWithMessage, which calls the living listeners and prunes dead ones. The message
 * returns to its pool after the dispatch, so a listener must not keep the pointer.
 */
#include "toolkit/core/events/event_handler.h"

#include <algorithm>
#include <cstddef>
#include <typeinfo>

#ifdef DEBUG_EVENT_HANDLER
#include "platform/core/event_stream.h"
#endif

namespace Orvane::Core {
namespace {

// The last position at which `run` occurs as a contiguous run, or npos.
size_t LastRun(const EventHandler::CallbackList& list, const EventHandler::CallbackList& run) {
    // A run longer than the list would make the unsigned subtraction below wrap around.
    if (run.empty() || run.size() > list.size()) return std::string::npos;
    // With 5 listeners and a run of 2, the starts tried are 3, 2, 1 and 0. Testing before
    // decrementing lets the unsigned counter reach 0 and still stop.
    for (size_t start = list.size() - run.size() + 1; start-- > 0;)
        if (std::equal(run.begin(), run.end(), list.begin() + static_cast<std::ptrdiff_t>(start))) return start;
    return std::string::npos;
}

// Hands the message back to its pool however the dispatch ends.
struct ReturnToPool {
    std::shared_ptr<EventMessage> message;
    ~ReturnToPool() {
        if (message) EventMessage::SendToPool(std::move(message));
    }
};

}  // namespace

std::map<std::string, EventHandler::List, std::less<>>& EventHandler::gameEvents() {
    // Built on first use, so listeners can be added even during static initialization.
    static std::map<std::string, List, std::less<>> events;
    return events;
}

void EventHandler::AddEventListener(std::string_view key, const Callback& value) {
    AddEventListener(key, value ? CallbackList{value} : CallbackList{});
}

void EventHandler::AddEventListener(std::string_view key, const CallbackList& value) {
    auto& events = gameEvents();
    auto it = events.find(key);
    // The key is created even if no valid callback follows, so HasKey can be true while
    // ListenerCount is 0.
    if (it == events.end()) it = events.emplace(std::string(key), std::make_shared<const CallbackList>()).first;
    CallbackList added;
    for (const Callback& c : value)
        if (c) added.push_back(c);
    if (added.empty()) return;
    // Lists are never changed in place: a running dispatch keeps the one it started with.
    auto next = std::make_shared<CallbackList>(*it->second);
    next->insert(next->end(), added.begin(), added.end());
    it->second = std::move(next);
}

void EventHandler::RemoveEventListener(std::string_view key, const Callback& handler) {
    RemoveEventListener(key, CallbackList{handler});
}

void EventHandler::RemoveEventListener(std::string_view key, const CallbackList& handler) {
    auto& events = gameEvents();
    auto it = events.find(key);
    if (it == events.end()) return;
    // Only the last matching run goes: removing A from A, B, A leaves A, B. A list whose callbacks
    // are not adjacent in that order removes nothing.
    size_t at = LastRun(*it->second, handler);
    if (at == std::string::npos) return;
    auto next = std::make_shared<CallbackList>(*it->second);
    next->erase(next->begin() + static_cast<std::ptrdiff_t>(at),
                next->begin() + static_cast<std::ptrdiff_t>(at + handler.size()));
    it->second = std::move(next);
}

void EventHandler::SetEventListener(std::string_view key, const Callback& c, bool register_) {
    if (register_)
        AddEventListener(key, c);
    else
        RemoveEventListener(key, c);
}

bool EventHandler::TriggerEvent(std::string_view e, std::any data) {
    // No payload, or a null one: the listeners get a null message and the pool is not touched.
    if (!data.has_value() || data.type() == typeid(std::nullptr_t)) return TriggerEventWithMessage(e, nullptr);
    ReturnToPool message{EventMessage::GetFromPool(*Instance())};
    message.message->_data = std::move(data);
    return TriggerEventWithMessage(e, message.message.get());
}

bool EventHandler::TriggerEventWithMessage(std::string_view e, EventMessage* m) {
    auto& events = gameEvents();
    auto it = events.find(e);
    // This copy of the pointer keeps the list alive during the calls. A listener added meanwhile
    // waits for the next trigger, and one removed meanwhile is still called if its owner lives.
    List list = it == events.end() ? nullptr : it->second;
#ifdef DEBUG_EVENT_HANDLER
    platform::EventStream::Emit("event_bus_trigger", {{"key", std::string(e)},
                                                      {"listeners", list ? list->size() : 0},
                                                      {"payload", m != nullptr}});
#endif
    if (!list || list->empty()) return false;
    bool called = false, sawDead = false;
    for (const Callback& c : *list) {
        if (!c.IsAlive()) {
            sawDead = true;
            continue;
        }
        called = true;
        c(m);
    }
    // A listener whose owner was destroyed never comes back: drop it.
    if (sawDead) {
        // The entry is looked up again because listeners may have replaced its list; filtering the
        // older `list` would undo their changes.
        auto now = events.find(e);
        if (now != events.end()) {
            auto next = std::make_shared<CallbackList>();
            for (const Callback& c : *now->second)
                if (c.IsAlive()) next->push_back(c);
            now->second = std::move(next);
        }
    }
    // False when all listeners found were dead, not only when there were none.
    return called;
}

size_t EventHandler::ListenerCount(std::string_view key) {
    auto it = gameEvents().find(key);
    return it == gameEvents().end() ? 0 : it->second->size();
}

bool EventHandler::HasKey(std::string_view key) { return gameEvents().count(key) > 0; }

std::shared_ptr<EventMessage> EventHandler::Spawn() { return std::make_shared<EventMessage>(); }

}  // namespace Orvane::Core
