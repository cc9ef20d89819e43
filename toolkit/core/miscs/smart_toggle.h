#pragma once
// SmartToggle<T>: an on/off state derived from flags (T is a flags enum) that
// independent sources raise and clear. On when every required flag is raised,
// no unwanted one is, and at least one enabling source is (or none is
// defined). A flag change that flips the state raises the state-change event.
//
//   SmartToggle<Gate> toggle;
//   toggle.Init(onChange, Gate::Powered, Gate::Jammed, Gate::Switch | Gate::Remote, Gate{});
//   toggle.AddFlags(Gate::Powered);
//   Connection c = toggle.ConnectToggleStateChange(Listener::From([](bool on) { ... }));
//
// For GetDebugView, name the members with a function found next to T:
//   std::span<const char* const> FlagNames(Gate);   // names by ascending value
// Without it the view lists the bits in use by number ("bit 3 : True").
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "platform/core/errors.h"
#include "toolkit/core/miscs/atomic_event.h"

namespace Orvane::Miscs {

template <class T>
class SmartToggle {
    static_assert(std::is_enum_v<T>, "SmartToggle works on a flags enumeration");

public:
    using Listener = Core::SafeDelegate<bool>;

    T _requiredFlagsEnum{};
    T _unwantedFlagsEnum{};
    T _enableSourceFlagsEnum{};
    T _currentFlagsEnum{};  // the initial flags; not updated afterwards

    bool IsEnabled() const noexcept { return _isEnabled; }

    // Listeners may come and go from any thread.
    void SubscribeToggleStateChange(const Listener& listener) { _onToggleStateChange.Subscribe(listener); }
    void UnsubscribeToggleStateChange(const Listener& listener) { _onToggleStateChange.Unsubscribe(listener); }
    // Subscribes until the returned connection ends.
    [[nodiscard]] Core::Connection ConnectToggleStateChange(const Listener& listener) {
        return _onToggleStateChange.Connect(listener);
    }
    size_t ToggleStateChangeListenerCount() const { return _onToggleStateChange.Count(); }

    // Takes the flags from the enum fields; `onToggle` becomes the only listener
    // and hears the initial state once.
    void Init(const Listener& onToggle) {
        _onToggleStateChange.Reset(onToggle);
        _requiredFlags = Bits(_requiredFlagsEnum);
        _unwantedFlags = Bits(_unwantedFlagsEnum);
        _enableSourceFlags = Bits(_enableSourceFlagsEnum);
        _currentFlags = Bits(_currentFlagsEnum);
        _isEnabled = _previousEnabled = CheckState();
        _init = true;
        if (onToggle) onToggle(_isEnabled);
    }
    void Init(const Listener& onToggle, T required, T unwanted, T enableSource, T initialState) {
        _requiredFlagsEnum = required;
        _unwantedFlagsEnum = unwanted;
        _enableSourceFlagsEnum = enableSource;
        _currentFlagsEnum = initialState;
        Init(onToggle);
    }

    void AddFlags(int32_t flags) {
        RequireInit();
        _currentFlags |= flags;
        UpdateStateAndCallEvent();
    }
    void RemoveFlags(int32_t flags) {
        RequireInit();
        _currentFlags &= ~flags;
        UpdateStateAndCallEvent();
    }
    void AddFlags(T flags) { AddFlags(Bits(flags)); }
    void RemoveFlags(T flags) { RemoveFlags(Bits(flags)); }
    void SetFlag(T flags, bool set) { set ? AddFlags(flags) : RemoveFlags(flags); }

    // "Current : True\nPrevious : False\n\nFlags :\n A : True\n ...", one line
    // per member name; line i tests bit i. Unnamed, a line per bit that any
    // of the four masks uses, lowest first: " bit 0 : True".
    std::string GetDebugView() const {
        std::string view = std::string("Current : ") + Text(_isEnabled) + "\nPrevious : " + Text(_previousEnabled) +
                           "\n\nFlags :\n";
        if constexpr (requires { FlagNames(T{}); }) {
            int i = 0;
            for (const char* name : FlagNames(T{})) {
                view += std::string(" ") + name + " : " + Text(((_currentFlags >> i) & 1) != 0) + "\n";
                ++i;
            }
        } else {
            const uint32_t used = static_cast<uint32_t>(_requiredFlags | _unwantedFlags | _enableSourceFlags | _currentFlags);
            for (int i = 0; i < 32; ++i)
                if ((used >> i) & 1u)
                    view += " bit " + std::to_string(i) + " : " + Text(((_currentFlags >> i) & 1) != 0) + "\n";
        }
        return view;
    }

private:
    static int32_t Bits(T value) { return static_cast<int32_t>(value); }
    static const char* Text(bool b) { return b ? "True" : "False"; }

    void RequireInit() const {
        if (!_init) throw platform::AssertionError("Smart toggle not init !");
    }
    bool CheckState() const {
        if ((_currentFlags & _requiredFlags) != _requiredFlags) return false;
        if (_currentFlags & _unwantedFlags) return false;
        return _enableSourceFlags == 0 || (_currentFlags & _enableSourceFlags) != 0;
    }
    void UpdateStateAndCallEvent() {
        _previousEnabled = _isEnabled;
        _isEnabled = CheckState();
        if (_isEnabled != _previousEnabled) _onToggleStateChange.Invoke(_isEnabled);
    }

    int32_t _requiredFlags = 0;
    int32_t _unwantedFlags = 0;
    int32_t _enableSourceFlags = 0;
    int32_t _currentFlags = 0;
    bool _isEnabled = false;
    bool _previousEnabled = false;
    bool _init = false;
    AtomicEvent<bool> _onToggleStateChange;
};

}  // namespace Orvane::Miscs
