/*
 * Keeps the application's states in priority order and drives their life cycle from that order.
 * Adding or removing a state first runs CheckIntegrity, which starts, resumes or pauses states
 * around the first modal one, and then merges and publishes the overrides. State hooks may call
 * back into the stack at nearly any point, so the walks here hold Refs and compare _version to see
 * whether the list changed under them. Destroyed states are only set aside, and Update frees them
 * at the start of a later frame.
 */
#include "toolkit/application_stack/application_stack.h"

#include <algorithm>

#include "platform/core/event_stream.h"
#include "platform/routine/scheduler.h"

namespace Orvane::ApplicationStack {

ApplicationStack::ApplicationStack() { _defaultApplicationStateOverride.Init(); }

ApplicationStack::~ApplicationStack() = default;

// Both tests count: DestroyState flags a state at once, but its memory stays until FreeDestroyed
// runs.
bool ApplicationStack::IsMissing(const platform::Ref<ApplicationState>& state) {
    return !state || state->IsDestroyed();
}

void ApplicationStack::Report(const ApplicationState* state, const char* change) {
    platform::EventStream::Emit("app_state", {{"state", state->Name()}, {"change", change}});
}

void ApplicationStack::AddStateOnStack(ApplicationState* newState) {
    if (!newState || newState->IsDestroyed()) return;
    // A state sits on the stack once: a second add would start, pause and end it twice.
    bool already = std::any_of(_stateStack.begin(), _stateStack.end(),
                               [newState](const platform::Ref<ApplicationState>& s) { return s == newState; });
    if (!already) {
        // The new state goes before the first one of equal or lower priority, so the newest of
        // equals is on top. Adding a 5 to 10, 5, 0 inserts at index 1, giving 10, 5 (new), 5, 0.
        auto at = std::find_if(_stateStack.begin(), _stateStack.end(), [newState](const platform::Ref<ApplicationState>& s) {
            return !IsMissing(s) && s->Priority() <= newState->Priority();
        });
        _stateStack.insert(at, platform::Ref<ApplicationState>(newState));
        // Counted before the hook runs, so a walk further up the call chain sees the change.
        ++_version;
        newState->OnAddedOnStack();
        Report(newState, "added");
    }
    // The check comes before the merge, so overrides are read after the states have been started,
    // paused or resumed. Both also run when the state was already on the stack.
    CheckIntegrity();
    MergeAndPublish();
}

void ApplicationStack::RemoveState(ApplicationState* stateToRemove) {
    auto it = std::find_if(_stateStack.begin(), _stateStack.end(),
                           [stateToRemove](const platform::Ref<ApplicationState>& s) { return s == stateToRemove; });
    if (it != _stateStack.end()) {
        // Taken off before its hook runs, so the hook sees the stack without it. Removal does not
        // end the state: its started and paused flags stay as they are.
        _stateStack.erase(it);
        ++_version;
        stateToRemove->OnRemovedFromStack();
        Report(stateToRemove, "removed");
    }
    // Removing a modal state moves the boundary down, and the states uncovered by that are started
    // or resumed here.
    CheckIntegrity();
    MergeAndPublish();
}

void ApplicationStack::CheckIntegrity() {
    // Boundary: the first modal state; missing states above it are dropped.
    size_t boundary = 0;
    bool modalFound = false;
    for (size_t i = 0; i < _stateStack.size();) {
        if (IsMissing(_stateStack[i])) {
            _stateStack.erase(_stateStack.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (_stateStack[i]->IsModal()) {
            boundary = i, modalFound = true;
            break;
        }
        ++i;
    }
    // Without a modal state the whole stack is active, so the boundary is the last index.
    if (!modalFound) boundary = _stateStack.empty() ? 0 : _stateStack.size() - 1;

    // Bottom first. A hook that adds or removes a state runs a full check of
    // its own; this walk then stops, as its boundary is stale.
    const uint64_t version = _version;
    // Going upwards pauses a covered state before the one covering it starts. With a new modal
    // state at 0 above a running one at 1, index 1 is paused first, then index 0 is started.
    for (size_t n = _stateStack.size(); n-- > 0;) {
        if (_version != version) return;
        // A copy, because a hook may change the vector or destroy the state while this step still
        // needs it.
        platform::Ref<ApplicationState> ref = _stateStack[n];
        if (IsMissing(ref)) continue;
        ApplicationState* state = ref.Get();
        if (n <= boundary) {
            if (!state->IsStarted()) {
                state->OnStateStarted();
                Report(state, "started");
                // The start hook may have ended the state or changed the stack, and then its
                // execution must not begin from here.
                if (_version != version || IsMissing(ref)) return;
                RunExecution(state);
                if (_version != version || IsMissing(ref)) return;
            }
            if (state->IsPaused()) {
                state->OnStateResumed();
                Report(state, "resumed");
            }
        } else if (state->IsStarted() && !state->IsPaused()) {
            // A covered state that never started is left alone; it starts once the boundary
            // reaches it.
            state->OnStatePaused();
            Report(state, "paused");
        }
    }
}

StateOverride ApplicationStack::GetStateOverrideFromStack(StateOverride initialState) const {
    StateOverride r = initialState;
    for (const auto& ref : _stateStack) {
        if (IsMissing(ref)) continue;
        // Each state receives the result of the one above, so on a conflict the lower one has the
        // last word, down to and including the first modal state.
        r = ref->ApplyStateOverride(r);
        if (ref->IsModal()) break;
    }
    return r;
}

void ApplicationStack::MergeAndPublish() {
    // Stored even when nobody subscribes, so a later subscriber can read it through LastOverride.
    _lastOverride = GetStateOverrideFromStack(_defaultApplicationStateOverride);
    _published = true;
    if (_onStateOverrideChange.HasSubscribers()) _onStateOverrideChange.Invoke(_lastOverride);
}

bool ApplicationStack::InActivePart(const ApplicationState* state) const {
    for (const auto& ref : _stateStack) {
        if (IsMissing(ref)) continue;
        // Tested before IsModal, since the first modal state itself belongs to the active part.
        if (ref == state) return true;
        if (ref->IsModal()) return false;
    }
    return false;
}

void ApplicationStack::Update() {
    FreeDestroyed();
    // Updates may add or remove states, so the active part is copied first. A state added
    // meanwhile gets its first update next frame.
    _walk.clear();
    for (const auto& ref : _stateStack) {
        if (IsMissing(ref)) continue;
        _walk.push_back(ref);
        if (ref->IsModal()) break;
    }
    const uint64_t version = _version;
    for (const auto& ref : _walk) {
        if (IsMissing(ref)) continue;
        // An update that changed the stack: only those still in the active part go on.
        if (_version != version && !InActivePart(ref.Get())) continue;
        ref->OnStateUpdate();
    }
}

void ApplicationStack::EndAllGameplayStates() {
    // Works on a copy, as CleanupState removes entries from the stack. Bottom first, so a paused
    // gameplay state is ended before removing the one above could resume it. Gameplay states that
    // have not started are passed over.
    std::vector<platform::Ref<ApplicationState>> states = _stateStack;
    for (size_t n = states.size(); n-- > 0;) {
        if (IsMissing(states[n])) continue;
        ApplicationState* state = states[n].Get();
        if (!state->IsGameplayState() || !state->IsStarted()) continue;
        state->OnStateEnded();
        Report(state, "ended");
        state->CleanupState();
    }
}

void ApplicationStack::RunExecution(ApplicationState* state) {
    // Drops handles of finished Routines, so repeated starts do not make the list grow.
    std::erase_if(state->_routines, [](platform::RoutineHandle h) { return !platform::RoutineScheduler::IsRunning(h); });
    platform::RoutineHandle handle = StartRoutine(state->Execute());
    if (platform::RoutineScheduler::IsRunning(handle) && !state->IsDestroyed()) state->_routines.push_back(handle);
}

void ApplicationStack::DestroyState(ApplicationState* state) {
    if (!state || state->IsDestroyed()) return;
    state->_destroying = true;
    // Its Routines run on the state's own members: they end with it.
    for (platform::RoutineHandle h : state->_routines) StopRoutine(h);
    state->_routines.clear();
    auto it = std::find_if(_owned.begin(), _owned.end(), [state](const auto& p) { return p.get() == state; });
    if (it != _owned.end()) {
        // Moved rather than freed, because the call may come from one of the state's own methods,
        // as it does through EndState.
        _destroyed.push_back(std::move(*it));
        _owned.erase(it);
    }
}

void ApplicationStack::FreeDestroyed() { _destroyed.clear(); }

void ApplicationStack::OnDestroy() {
    // Shutdown calls no end hooks and publishes nothing; the flag alone makes the states count as
    // missing.
    for (auto& state : _owned) {
        state->_destroying = true;
        state->_routines.clear();
    }
    _stateStack.clear();
}

}  // namespace Orvane::ApplicationStack
