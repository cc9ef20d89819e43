#pragma once
// ApplicationState: the base of everything that can sit on the application
// stack. A state is a plain object (no scene object of its own) created by
// ApplicationStack::Create<T>; the stack owns it and destroys it when it ends.
// Override the hooks you need; the base bodies of OnStateStarted, OnStateEnded,
// OnStatePaused and OnStateResumed keep the two flags.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/routine/routine.h"
#include "toolkit/application_stack/state_override.h"

namespace Orvane::ApplicationStack {

class ApplicationStack;

class ApplicationState : public platform::Object {
public:
    static constexpr int32_t MAX_PRIORITY = 99999;

    const std::string& Name() const { return _name; }

    virtual int32_t Priority() const { return 0; }
    virtual bool IsModal() const { return true; }
    virtual bool IsGameplayState() const { return false; }
    bool IsStarted() const { return _isStarted; }
    bool IsPaused() const { return _isPaused; }
    bool IsUpdating() const { return _isStarted && !_isPaused; }

    // The state's own work, run as a Routine owned by the stack component.
    virtual platform::Routine Execute();
    virtual StateOverride ApplyStateOverride(StateOverride initialState) { return initialState; }
    virtual void OnAddedOnStack() {}
    virtual void OnRemovedFromStack() {}
    virtual void OnStateStarted();
    virtual void OnStateUpdate() {}
    virtual void OnStateEnded();
    virtual void OnStatePaused();
    virtual void OnStateResumed();
    virtual void OnStateStartedOrResumed() {}
    virtual void OnStateEndedOrPaused() {}

    // OnStateStarted, then the execution Routine; does not test IsStarted.
    void StartState();
    // When started: OnStateEnded, then removal from the stack and destruction.
    void EndState();
    // Ends in the first frame in which the state is started and not paused
    // (at once when it already is); ends too when the state is destroyed.
    platform::Routine WaitUntilWeAreTheActiveState();

    // True once the stack has destroyed the state; it is then missing.
    bool IsDestroyed() const { return IsDestroying(); }

private:
    friend class ApplicationStack;
    void CleanupState();
    void StartExecutionRoutine();

    std::string _name;
    bool _isStarted = false;
    bool _isPaused = false;
    std::vector<platform::RoutineHandle> _routines;
};

}  // namespace Orvane::ApplicationStack
