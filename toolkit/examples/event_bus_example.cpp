/*
 * Sends numbered text messages over the event bus and reports both ends on the events stream.
 * Broadcaster and listener share nothing but the key, so they meet only when their keys are equal.
 */
#include "toolkit/examples/event_bus_example.h"

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/time/time.h"

namespace Orvane::Core::Examples {

void EventBusBroadcaster::Update() {
    // The test for values below 1 comes first and also prevents a modulo by zero; with 5, frames
    // 5, 10 and 15 trigger.
    if (_every < 1 || platform::Time::FrameCount() % _every != 0) return;
    std::string payload = _payload + " " + std::to_string(++_sent);
    bool listened = EventHandler::TriggerEvent(_key, payload);
    platform::EventStream::Emit("bus_trigger",
                                {{"key", _key}, {"payload", payload}, {"listened", listened},
                                 {"listeners", EventHandler::ListenerCount(_key)}});
}

void EventBusListener::OnEnable() {
    if (_listening) return;
    EventHandler::AddEventListener(_key, Listener());
    _listening = true;
}

void EventBusListener::OnDisable() {
    // When removal is switched off, _listening stays true, so enabling again does not add a second
    // listener.
    if (!_removeOnDisable || !_listening) return;
    EventHandler::RemoveEventListener(_key, Listener());
    _listening = false;
}

void EventBusListener::Update() {
    const int64_t frame = platform::Time::FrameCount();
    if (frame == _disableAtFrame) SetEnabled(false);
    if (frame == _destroyAtFrame) platform::Destroy(&GetGameObject());
}

void EventBusListener::OnMessage(EventMessage* message) {
    const std::string* text = message ? message->Data<std::string>() : nullptr;
    platform::EventStream::Emit("bus_heard",
                                {{"listener", GetGameObject().Name()}, {"key", _key}, {"payload", text ? *text : ""}});
}

}  // namespace Orvane::Core::Examples
