#pragma once
// Example of the event bus: a broadcaster triggers a key every few frames
// with a text payload; listeners hear it while they are enabled. One listener
// leaves the bus when it is disabled, another is destroyed without removing
// itself and is dropped by the bus. On the events stream: "bus_trigger" (with
// whether anybody listened) and "bus_heard". examples/toolkit/event_bus.json
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/core/events/event_handler.h"
#include "toolkit/core/events/evt.h"

namespace Orvane::Core::Examples {

class EventBusBroadcaster : public platform::Component {
public:
    std::string _key = EVT::OnBeforeSceneLoad;
    int _every = 5;  // frames between two triggers
    std::string _payload = "scene";

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override {
        v("_key", _key);
        v("_every", _every);
        v("_payload", _payload);
    }

private:
    int _sent = 0;
};

class EventBusListener : public platform::Component {
public:
    std::string _key = EVT::OnBeforeSceneLoad;
    bool _removeOnDisable = true;  // false: leave it to the bus to drop a destroyed listener
    int64_t _disableAtFrame = -1;
    int64_t _destroyAtFrame = -1;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override {
        v("_key", _key);
        v("_removeOnDisable", _removeOnDisable);
        v("_disableAtFrame", _disableAtFrame);
        v("_destroyAtFrame", _destroyAtFrame);
    }

private:
    void OnMessage(EventMessage* message);
    EventHandler::Callback Listener() { return EventHandler::Callback::Bind<&EventBusListener::OnMessage>(this); }
    bool _listening = false;
};

}  // namespace Orvane::Core::Examples
