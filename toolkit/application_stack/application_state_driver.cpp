/*
 * Turns authored settings into one live state on the application stack and switches it on or off.
 * Start and the key check in Update both lead to Toggle, which goes by the held reference: a state
 * that still exists is taken away and the reference cleared, otherwise a new one is created and
 * pushed.
 */
#include "toolkit/application_stack/application_state_driver.h"

#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/application_stack/application_stack.h"

namespace Orvane::ApplicationStack {

void ApplicationStateDriver::VisitFields(platform::FieldVisitor& v) {
    v("_stateName", _stateName);
    v("_addOnStart", _addOnStart);
    v("_toggleKey", _toggleKey);
    v("_priority", _settings.priority);
    v("_isModal", _settings.isModal);
    v("_isGameplayState", _settings.isGameplayState);
    v("_timescale", _settings.timescale);
    v("_lockMouse", _settings.lockMouse);
    v("_showIngameUI", _settings.showIngameUI);
    v("_showInteractionUI", _settings.showInteractionUI);
}

void ApplicationStateDriver::Start() {
    if (_addOnStart) Toggle();
}

void ApplicationStateDriver::Update() {
    if (!_toggleKey.empty() && platform::Input::GetKeyDown(_toggleKey)) Toggle();
}

void ApplicationStateDriver::Toggle() {
    if (ConfiguredState* state = State(); state && !state->IsDestroyed()) {
        if (state->IsStarted()) {
            state->EndState();
        } else {
            ApplicationStack::Instance()->RemoveState(state);  // waiting below a modal state: just take it off
            ApplicationStack::Instance()->DestroyState(state);
        }
        _state = nullptr;
        return;
    }
    ApplicationStack* stack = ApplicationStack::Instance();
    auto* state = stack->Create<ConfiguredState>(_stateName);
    // The settings go in before the push so that the stack, once it holds the state, reads the
    // authored priority and flags and not the defaults.
    state->settings = _settings;
    _state = state;
    stack->AddStateOnStack(state);
}

}  // namespace Orvane::ApplicationStack
