/*
 * Keeps a state's started and paused flags and hands removal, destruction and execution over to
 * the stack. The flag hooks also call the shared started-or-resumed and ended-or-paused hooks, so
 * an override that skips the base body loses both.
 */
#include "toolkit/application_stack/application_state.h"

#include "platform/core/ref.h"
#include "toolkit/application_stack/application_stack.h"

namespace Orvane::ApplicationStack {

using platform::NextFrame;
using platform::Routine;

Routine ApplicationState::Execute() { co_await NextFrame(); }

void ApplicationState::OnStateStarted() {
    _isStarted = true;
    OnStateStartedOrResumed();
}
void ApplicationState::OnStateEnded() {
    _isStarted = false;
    OnStateEndedOrPaused();
}
void ApplicationState::OnStatePaused() {
    _isPaused = true;
    OnStateEndedOrPaused();
}
void ApplicationState::OnStateResumed() {
    _isPaused = false;
    OnStateStartedOrResumed();
}

void ApplicationState::StartState() {
    OnStateStarted();
    StartExecutionRoutine();
}

void ApplicationState::EndState() {
    if (IsDestroyed() || !_isStarted) return;
    OnStateEnded();
    ApplicationStack::Report(this, "ended");
    CleanupState();
}

Routine ApplicationState::WaitUntilWeAreTheActiveState() {
    // The Routine may outlast the state, so the Ref is tested before each look at its flags.
    platform::Ref<ApplicationState> self(this);
    while (self && !self->IsDestroyed() && !self->IsUpdating()) co_await NextFrame();
}

void ApplicationState::CleanupState() {
    ApplicationStack* stack = ApplicationStack::Instance();
    // Removal comes first because it still calls a hook on the state.
    stack->RemoveState(this);
    stack->DestroyState(this);
}

void ApplicationState::StartExecutionRoutine() {
    ApplicationStack::Instance()->RunExecution(this);
}

}  // namespace Orvane::ApplicationStack
