#pragma once
// EventHandler: the process-wide, string-keyed event bus. Listeners run
// synchronously, in the order they were added; a payload reaches them in a
// pooled EventMessage (null when there is none).
//
//   auto cb = EventHandler::Callback::Bind<&Fader::OnLoad>(fader);
//   EventHandler::AddEventListener(EVT::OnBeforeSceneLoad, cb);
//   EventHandler::TriggerEvent(EVT::OnBeforeSceneLoad, std::string("level_02"));
//   EventHandler::RemoveEventListener(EVT::OnBeforeSceneLoad, cb);
//
//   Connection c = EventHandler::Connect(EVT::OnBeforeSceneLoad, Callback::From([](EventMessage*) { ... }));
//   EventHandler::TriggerEvent(kScore, 12);   // typed keys: toolkit/core/events/event_key.h
//
// A listener whose target is destroyed is skipped and dropped from its key.
// A typed listener handed a payload of another type (from the string path)
// is not called and the mismatch is logged; so is EventMessage::Data<T>.
// The component itself only serves as the spawner of messages.
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/build/orvane_scripting_symbol_option.h"
#include "toolkit/core/connection.h"
#include "toolkit/core/events/event_key.h"
#include "toolkit/core/events/event_message.h"
#include "toolkit/core/pool/ipool_spawner.h"
#include "toolkit/core/safe_delegate.h"
#include "toolkit/core/standalone_singleton.h"

namespace Orvane::Core {

class EventHandler : public StandaloneSingleton<EventHandler>, public IPoolSpawner<EventMessage> {
public:
    using Callback = SafeDelegate<EventMessage*>;
    using CallbackList = std::vector<Callback>;

    // Defining DEBUG_EVENT_HANDLER puts every trigger on the events stream.
    static constexpr OrvaneScriptingSymbolOption kScriptingSymbolOption{"Debug Event Handler", "DEBUG_EVENT_HANDLER",
                                                                        Build::BuildTypePreset::None};

    static void AddEventListener(std::string_view key, const Callback& value);
    // Several callbacks at once, in their order.
    static void AddEventListener(std::string_view key, const CallbackList& value);
    // Removes the last occurrence of `handler`.
    static void RemoveEventListener(std::string_view key, const Callback& handler);
    // Removes the last occurrence of `handler` as a contiguous run.
    static void RemoveEventListener(std::string_view key, const CallbackList& handler);
    static void SetEventListener(std::string_view key, const Callback& c, bool register_);
    // Adds the listener until the returned connection ends.
    [[nodiscard]] static Connection Connect(std::string_view key, const Callback& value);

    // Typed keys: the listener takes the payload itself.
    template <class T>
    static void AddEventListener(const EventKey<T>& key, const SafeDelegate<const T&>& listener) {
        AddEventListener(key.Name(), Typed(key, listener));
    }
    template <class T>
    static void RemoveEventListener(const EventKey<T>& key, const SafeDelegate<const T&>& listener) {
        RemoveEventListener(key.Name(), Typed(key, listener));
    }
    template <class T>
    [[nodiscard]] static Connection Connect(const EventKey<T>& key, const SafeDelegate<const T&>& listener) {
        return Connect(key.Name(), Typed(key, listener));
    }
    template <class T, class U>
    static bool TriggerEvent(const EventKey<T>& key, U&& payload) {
        static_assert(IsPayloadFor<T, U>, "TriggerEvent: this payload is not the key's type (EventKey<T>)");
        return TriggerEvent(key.Name(), std::any(T(std::forward<U>(payload))));
    }

    // Calls every listener of `e`; false when none was called. With a payload,
    // the listeners share one pooled message that goes back to the pool after;
    // no payload (or nullptr) gives them a null message.
    static bool TriggerEvent(std::string_view e, std::any data = {});

    // Listeners under `key` now (dead ones included until the next trigger).
    static size_t ListenerCount(std::string_view key);
    static bool HasKey(std::string_view key);

    std::shared_ptr<EventMessage> Spawn() override;

private:
    template <class T>
    static Callback Typed(const EventKey<T>& key, const SafeDelegate<const T&>& listener) {
        return Callback::Adapt(listener, [listener, name = std::string(key.Name())](EventMessage* m) {
            if (!m) return ReportMissingPayload(name, typeid(T));
            if (const T* payload = m->Data<T>()) listener(*payload);
        });
    }
    static void ReportMissingPayload(std::string_view key, const std::type_info& expected);
    static bool TriggerEventWithMessage(std::string_view e, EventMessage* m);
    using List = std::shared_ptr<const CallbackList>;
    static std::map<std::string, List, std::less<>>& gameEvents();
};

}  // namespace Orvane::Core
