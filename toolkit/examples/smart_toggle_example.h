#pragma once
// Example of the smart toggle: a lift that runs while it is powered and its
// door is closed, never during an alarm, and only when the switch or the
// remote asks for it. A script of flag changes drives it; every change is on
// the events stream ("toggle_flag", and "toggle_changed" when the lift starts
// or stops). examples/toolkit/smart_toggle.json
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/core/miscs/smart_toggle.h"

namespace Orvane::Core::Examples {

enum class LiftFlags : int32_t { Powered = 1, DoorClosed = 2, Alarm = 4, Switch = 8, Remote = 16 };
inline constexpr std::array<const char*, 5> kLiftFlagNames{"Powered", "DoorClosed", "Alarm", "Switch", "Remote"};
inline std::span<const char* const> FlagNames(LiftFlags) { return kLiftFlagNames; }

struct FlagStep {
    int64_t _frame = 0;
    std::string _flag;
    bool _raise = true;
    void VisitFields(platform::FieldVisitor& v) {
        v("_frame", _frame);
        v("_flag", _flag);
        v("_raise", _raise);
    }
};

class SmartToggleExample : public platform::Component {
public:
    std::vector<std::string> _required;
    std::vector<std::string> _unwanted;
    std::vector<std::string> _enableSources;
    std::vector<std::string> _initial;
    std::vector<FlagStep> _script;

    void Awake() override;
    void Update() override;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_required", _required);
        v("_unwanted", _unwanted);
        v("_enableSources", _enableSources);
        v("_initial", _initial);
        v("_script", _script);
    }

    const Miscs::SmartToggle<LiftFlags>& Toggle() const { return _toggle; }

private:
    void OnToggle(bool enabled);
    Miscs::SmartToggle<LiftFlags> _toggle;
};

}  // namespace Orvane::Core::Examples
