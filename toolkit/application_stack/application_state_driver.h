#pragma once
// ApplicationStateDriver: declares one ConfiguredState in a scene. It adds the
// state when it starts (`_addOnStart`) and/or toggles it with a key: the
// first press adds it, the next ends it.
//
//   {"type": "ApplicationStateDriver", "_stateName": "Pause", "_toggleKey": "P",
//    "_priority": 100, "_isModal": true, "_timescale": 0, "_showInteractionUI": 1}
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "toolkit/application_stack/configured_state.h"

namespace Orvane::ApplicationStack {

class ApplicationStateDriver : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Adds a fresh state when none of ours is on the stack, else ends it.
    void Toggle();
    ConfiguredState* State() const { return _state.GetOrNull(); }

private:
    std::string _stateName = "State";
    bool _addOnStart = false;
    std::string _toggleKey;
    StateSettings _settings;
    platform::Ref<ConfiguredState> _state;
};

}  // namespace Orvane::ApplicationStack
