#include "toolkit/managed_behaviour/callback_behaviour_array.h"

#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Orvane::ManagedBehaviour {
namespace {

using Orchestrator = ManagedBehaviourOrchestrator;

// Cold path: names the failing behaviour for the log.
[[gnu::cold]] void LogCallbackError(IManagedBehaviour* behaviour, const char* name) {
    std::string where = std::string(name) + " of ";
    if (auto* c = dynamic_cast<platform::Component*>(behaviour)) where += c->GetGameObject().HierarchyPath();
    else where += "a managed behaviour";
    try {
        throw;
    } catch (const std::exception& e) {
        platform::Log::Exception(e, where);
    } catch (...) {
        platform::Log::Exception(where + ": unknown error");
    }
}

// Puts the cursor back to -1 however the pass ends, also by an error.
struct CursorReset {
    int32_t& cursor;
    ~CursorReset() { cursor = -1; }
};

// Writes a slot position through the behaviour's own handle.
void MoveTo(IManagedBehaviour* behaviour, int32_t typeId, int32_t slot) {
    ManagedBehaviourHandle h = behaviour->Handle();
    (*h._callbackIds)[typeId] = slot;
    behaviour->SetHandle(h);
}

}  // namespace

Orchestrator::CallbackBehaviourArray::CallbackBehaviourArray(CallbackType type)
    : _behaviours(DEFAULT_CALLBACK_ARRAY_SIZE, nullptr),
      _currentArraySize(DEFAULT_CALLBACK_ARRAY_SIZE),
      _ourCallbackType(type),
      _ourCallbackTypeId(GetCallbackIndexFromCallbackType(type)) {}

void Orchestrator::CallbackBehaviourArray::ExpandArray() {
    _currentArraySize += RESIZE_CALLBACK_ARRAY_STEP;
    _behaviours.resize(_currentArraySize, nullptr);  // slots keep their places; never shrinks
    ++_growths;                                      // a running pass takes the new address
}

void Orchestrator::CallbackBehaviourArray::Register(IManagedBehaviour* behaviour, ManagedBehaviourHandle& handle) {
    if (_currentRegisteredBehaviours >= _currentArraySize) ExpandArray();
    const int32_t slot = _currentRegisteredBehaviours++;
    _behaviours[slot] = behaviour;
    handle._registeredCallbacks |= _ourCallbackType;
    (*handle._callbackIds)[_ourCallbackTypeId] = slot;
}

void Orchestrator::CallbackBehaviourArray::UnRegister(IManagedBehaviour* behaviour, ManagedBehaviourHandle& handle) {
    const int32_t t = _ourCallbackTypeId;
    const int32_t n = _currentRegisteredBehaviours;
    const int32_t i = (*handle._callbackIds)[t];
    const int32_t c = _lastInvokedBehaviourId;
    if (i < 0 || i >= n || _behaviours[i] != behaviour) {
        // A stale handle: it does not match this array, so leave the slots alone.
        (*handle._callbackIds)[t] = -1;
        handle._registeredCallbacks &= ~_ourCallbackType;
        return;
    }
    if (i == n - 1) {
        _behaviours[i] = nullptr;
    } else {
        IManagedBehaviour* last = _behaviours[n - 1];
        IManagedBehaviour* filler = last;
        // A pass is running past the vacated slot: the one being called takes
        // it and the last one takes the cursor's slot. Only while the cursor's
        // slot is still occupied (a callback may remove several earlier ones).
        if (i < c && c < n) {
            IManagedBehaviour* current = _behaviours[c];
            _behaviours[c] = last;
            MoveTo(last, t, c);
            filler = current;
        }
        _behaviours[i] = filler;
        _behaviours[n - 1] = nullptr;
        MoveTo(filler, t, i);
    }
    (*handle._callbackIds)[t] = -1;
    handle._registeredCallbacks &= ~_ourCallbackType;
    --_currentRegisteredBehaviours;
}

// The cursor lives in a register and is published before each call, for a
// removal made by that call to read: only the pass moves it. That one store
// is all a pass adds to a plain loop; the behaviour being called is derived
// from it rather than stored too (a second store cost ~7% of a pass).
// The slots' address is kept in a register too and taken anew only when a
// callback grew the array: reloading it after every call put one more load
// at the head of each call's chain and cost ~15% of a pass.
template <void (IManagedBehaviour::*Call)()>
void Orchestrator::CallbackBehaviourArray::RunPass([[maybe_unused]] const char* name) {
    CursorReset reset{_lastInvokedBehaviourId};
    IManagedBehaviour* const* slots = _behaviours.data();
    uint32_t growths = _growths;
    for (int32_t cursor = 0; cursor < _currentRegisteredBehaviours; ++cursor) {
        if (growths != _growths) [[unlikely]] {
            slots = _behaviours.data();
            growths = _growths;
        }
        IManagedBehaviour* b = slots[cursor];
        _lastInvokedBehaviourId = cursor;
#ifdef MANAGED_BEHAVIOURS_USE_TRY_CATCH
        try {
            (b->*Call)();
        } catch (...) {
            LogCallbackError(b, name);
        }
#else
        (b->*Call)();
#endif
    }
}

void Orchestrator::CallbackBehaviourArray::RunInitPass() {
    if (_currentRegisteredBehaviours <= 0) return;
    CursorReset reset{_lastInvokedBehaviourId};
    int32_t cursor = 0;
    int32_t calls = 0;
    do {
        IManagedBehaviour* b = _behaviours[cursor];
        _lastInvokedBehaviourId = cursor;
#ifdef MANAGED_BEHAVIOURS_USE_TRY_CATCH
        try {
            b->OnManagedInit();
        } catch (...) {
            LogCallbackError(b, "OnManagedInit");
        }
#else
        b->OnManagedInit();
#endif
        ++cursor;
        if (++calls == MAX_INIT_PER_FRAME) break;  // the budget counts calls, not completions
    } while (cursor < _currentRegisteredBehaviours);
}

void Orchestrator::InitCallbackBehaviourArray::InvokeCallbacks() { RunInitPass(); }
void Orchestrator::UpdateCallbackBehaviourArray::InvokeCallbacks() {
    RunPass<&IManagedBehaviour::OnManagedUpdate>("OnManagedUpdate");
}
void Orchestrator::LateUpdateCallbackBehaviourArray::InvokeCallbacks() {
    RunPass<&IManagedBehaviour::OnManagedLateUpdate>("OnManagedLateUpdate");
}
void Orchestrator::FixedUpdateCallbackBehaviourArray::InvokeCallbacks() {
    RunPass<&IManagedBehaviour::OnManagedFixedUpdate>("OnManagedFixedUpdate");
}

}  // namespace Orvane::ManagedBehaviour
