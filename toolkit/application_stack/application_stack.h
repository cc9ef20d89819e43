#pragma once
// ApplicationStack: the application's states in one list ordered by priority
// (index 0 the top). The states from the top down to the first modal one are
// the active part: they are started, updated every frame and merge their
// overrides; the states below are paused. Every add and remove publishes the
// merged StateOverride to the subscribers of _onStateOverrideChange.
//
//   auto* pause = ApplicationStack::Instance()->CreateAndAddStateOnStack<PauseState>("Pause");
//   ...
//   pause->EndState();   // ended, removed, destroyed
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "toolkit/application_stack/application_state.h"
#include "toolkit/application_stack/state_override_event.h"
#include "toolkit/core/standalone_singleton.h"

namespace Orvane::ApplicationStack {

class ApplicationStack : public Core::StandaloneSingleton<ApplicationStack> {
public:
    ApplicationStack();
    ~ApplicationStack() override;

    void AddStateOnStack(ApplicationState* newState);
    void RemoveState(ApplicationState* stateToRemove);
    void EndAllGameplayStates();
    StateOverride GetStateOverrideFromStack(StateOverride initialState) const;
    const StateOverride& LastOverride() const { return _lastOverride; }
    // True once a merged record has been published.
    bool HasPublished() const { return _published; }

    // A new state of type T; not on the stack yet. The stack owns it.
    template <class T>
    T* Create(const std::string& name) {
        static_assert(std::is_base_of_v<ApplicationState, T>);
        auto state = std::make_unique<T>();
        T* raw = state.get();
        raw->_name = name;
        _owned.push_back(std::move(state));
        return raw;
    }
    template <class T>
    T* CreateAndAddStateOnStack(const std::string& name) {
        T* state = Create<T>(name);
        AddStateOnStack(state);
        return state;
    }

    // The stack, top first; missing states read as null.
    const std::vector<platform::Ref<ApplicationState>>& States() const { return _stateStack; }

    StateOverrideEvent _onStateOverrideChange;

    // Destroys a state that is off the stack without ending it (one that never
    // started); EndState is the way out for a started one.
    void DestroyState(ApplicationState* state);

    void Update() override;
    void OnDestroy() override;

private:
    friend class ApplicationState;
    static bool IsMissing(const platform::Ref<ApplicationState>& state);
    void CheckIntegrity();
    void MergeAndPublish();
    bool InActivePart(const ApplicationState* state) const;
    void RunExecution(ApplicationState* state);
    void FreeDestroyed();
    static void Report(const ApplicationState* state, const char* change);

    StateOverride _defaultApplicationStateOverride;
    std::vector<platform::Ref<ApplicationState>> _stateStack;
    StateOverride _lastOverride;
    bool _published = false;
    // Bumped by every add and remove, so a walk can tell that a hook changed the stack.
    uint64_t _version = 0;
    std::vector<std::unique_ptr<ApplicationState>> _owned;
    std::vector<std::unique_ptr<ApplicationState>> _destroyed;  // freed once no hook of theirs can be running
    std::vector<platform::Ref<ApplicationState>> _walk;          // reused by the per-frame step
};

// state.AddOnStack(): adds it to the stack's Instance and returns it for chaining.
template <class T>
T* AddOnStack(T* state) {
    ApplicationStack::Instance()->AddStateOnStack(state);
    return state;
}

}  // namespace Orvane::ApplicationStack
