/*
 * Maps each key to a shared, immutable list of callbacks; adding, removing and dropping dead
 * listeners each build a new list and swap it in. TriggerEvent wraps a payload in a pooled
 * message, then TriggerEventWithMessage walks the list that was current when it began. Listeners
 * may therefore add, remove or trigger from inside a call. Nothing here locks the map, so callers
 * must keep to one thread at a time.
 */
#include "toolkit/core/events/event_handler.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <typeinfo>

#include "platform/core/log.h"

#ifdef DEBUG_EVENT_HANDLER
#include "platform/core/event_stream.h"
#endif

namespace Orvane::Core {
namespace {

// The last position at which `run` occurs as a contiguous run, or npos.
size_t LastRun(const EventHandler::CallbackList& list, const EventHandler::CallbackList& run) {
    // An empty run counts as not found, so removing an empty list changes nothing; the size test
    // also keeps the unsigned subtraction below from wrapping.
    if (run.empty() || run.size() > list.size()) return std::string::npos;
    // The decrement happens inside the test, so index 0 is still tried: with 5 callbacks and a run
    // of 2, start begins at 4 and the positions compared are 3, 2, 1, 0.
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

// A C++ spelling for the log: "int", "std::string", "Orvane::Core::Foo".
std::string PayloadTypeName(const std::type_info& type) {
    // Demangling would give the long basic_string template name, so this type is spelled by hand.
    if (type == typeid(std::string)) return "std::string";
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    // The demangler allocates its result with malloc; the name was copied above, and freeing null
    // after a failure is harmless.
    std::free(readable);
    return name;
}

}  // namespace

std::map<std::string, EventHandler::List, std::less<>>& EventHandler::gameEvents() {
    // Built on first use, so listeners can be added during static initialization of other files.
    // The transparent comparator lets a string_view be looked up without building a string.
    static std::map<std::string, List, std::less<>> events;
    return events;
}

void EventHandler::AddEventListener(std::string_view key, const Callback& value) {
    AddEventListener(key, value ? CallbackList{value} : CallbackList{});
}

void EventHandler::AddEventListener(std::string_view key, const CallbackList& value) {
    auto& events = gameEvents();
    auto it = events.find(key);
    // The key is created before null callbacks are filtered out, so adding nothing still makes
    // HasKey true with a count of 0.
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
    size_t at = LastRun(*it->second, handler);
    if (at == std::string::npos) return;
    // Copying leaves a dispatch in progress on its old list. The key itself stays, even when its
    // list becomes empty.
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

Connection EventHandler::Connect(std::string_view key, const Callback& value) {
    if (!value) return {};
    AddEventListener(key, value);
    // The bus lives as long as the process; the token tells a connection ended
    // during static teardown that it has gone.
    static const auto alive = std::make_shared<int>(0);
    // The lambda owns a copy of the key because the caller's string_view may not outlive the
    // connection.
    return Connection(alive, [key = std::string(key), value] { RemoveEventListener(key, value); });
}

void EventHandler::ReportMissingPayload(std::string_view key, const std::type_info& expected) {
    platform::Log::Error("Event '" + std::string(key) + "' came with no payload; its typed listener expects " +
                         PayloadTypeName(expected));
}

// The hint covers a literal sent through the string path: std::any stores "level_02" as const
// char*, which does not match a listener asking for std::string.
void EventMessage::ReportMismatch(const std::type_info& asked) const {
    std::string sent = PayloadTypeName(_data.type());
    std::string message = "Event '" + std::string(_key) + "': the payload is " + sent + ", not " + PayloadTypeName(asked);
    if (_data.type() == typeid(const char*) && asked == typeid(std::string))
        message += " (a string literal: send std::string, or use an EventKey<std::string>)";
    platform::Log::Error(message);
}

bool EventHandler::TriggerEvent(std::string_view e, std::any data) {
    // No payload, or a null one: the listeners get a null message and the pool is not touched.
    if (!data.has_value() || data.type() == typeid(std::nullptr_t)) return TriggerEventWithMessage(e, nullptr);
    // The guard is set up before the listeners run, so the message returns to the pool even if one
    // of them throws.
    ReturnToPool message{EventMessage::GetFromPool(*Instance())};
    message.message->_data = std::move(data);
    message.message->_key = e;
    return TriggerEventWithMessage(e, message.message.get());
}

bool EventHandler::TriggerEventWithMessage(std::string_view e, EventMessage* m) {
    auto& events = gameEvents();
    auto it = events.find(e);
    // Sharing ownership keeps this list alive while listeners replace it: one added during the
    // dispatch waits for the next trigger, and one removed during it is still called if alive.
    List list = it == events.end() ? nullptr : it->second;
#ifdef DEBUG_EVENT_HANDLER
    platform::EventStream::Emit("event_bus_trigger", {{"key", std::string(e)},
                                                      {"listeners", list ? list->size() : 0},
                                                      {"payload", m != nullptr}});
#endif
    if (!list || list->empty()) return false;
    bool called = false, sawDead = false;
    for (const Callback& c : *list) {
        // Tested right before each call, so a listener whose target an earlier listener destroyed
        // is skipped.
        if (!c.IsAlive()) {
            sawDead = true;
            continue;
        }
        called = true;
        c(m);
    }
    // A listener whose owner was destroyed never comes back: drop it.
    if (sawDead) {
        // Filters the key's current list, not the one just walked, so that changes made by
        // listeners during the dispatch are kept.
        auto now = events.find(e);
        if (now != events.end()) {
            auto next = std::make_shared<CallbackList>();
            for (const Callback& c : *now->second)
                if (c.IsAlive()) next->push_back(c);
            now->second = std::move(next);
        }
    }
    // Dead listeners do not count: with three listeners of which one is dead, two run and the
    // result is true; with all three dead it is false.
    return called;
}

size_t EventHandler::ListenerCount(std::string_view key) {
    auto it = gameEvents().find(key);
    return it == gameEvents().end() ? 0 : it->second->size();
}

// Tells whether the key was ever added, not whether anyone listens, since removal leaves the key
// in place.
bool EventHandler::HasKey(std::string_view key) { return gameEvents().count(key) > 0; }

// TriggerEvent passes the singleton instance to the message pool as its spawner, which is why this
// is a member and not static.
std::shared_ptr<EventMessage> EventHandler::Spawn() { return std::make_shared<EventMessage>(); }

}  // namespace Orvane::Core
