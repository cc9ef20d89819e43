/*
 * Converts flag names from the scene fields into bits for the smart toggle, then plays a script of
 * flag changes by frame number. Awake sets the toggle up before Update changes its flags.
 */
#include "toolkit/examples/smart_toggle_example.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/time/time.h"

namespace Orvane::Core::Examples {
namespace {

// The flag named `name`, or 0 with a log line naming the bad one.
int32_t FlagNamed(const std::string& name) {
    // The index gives the bit, so the name list must keep the enum's order: Alarm is at index 2,
    // and 1 << 2 is its value 4.
    for (size_t i = 0; i < kLiftFlagNames.size(); ++i)
        if (name == kLiftFlagNames[i]) return 1 << i;
    platform::Log::Error("SmartToggleExample: unknown flag '" + name +
                         "' (expected Powered, DoorClosed, Alarm, Switch or Remote); ignored");
    return 0;
}
LiftFlags FlagsNamed(const std::vector<std::string>& names) {
    int32_t bits = 0;
    // Duplicates and unknown names leave the bits unchanged, and an empty list gives 0.
    for (const auto& n : names) bits |= FlagNamed(n);
    return LiftFlags(bits);
}

}  // namespace

void SmartToggleExample::Awake() {
    _toggle.Init(Miscs::SmartToggle<LiftFlags>::Listener::Bind<&SmartToggleExample::OnToggle>(this),
                 FlagsNamed(_required), FlagsNamed(_unwanted), FlagsNamed(_enableSources), FlagsNamed(_initial));
}

void SmartToggleExample::Update() {
    const int64_t frame = platform::Time::FrameCount();
    for (const FlagStep& step : _script) {
        // The whole script is scanned each frame, so steps need not be sorted; those sharing a
        // frame run in list order.
        if (step._frame != frame) continue;
        int32_t flag = FlagNamed(step._flag);
        if (!flag) continue;
        step._raise ? _toggle.AddFlags(flag) : _toggle.RemoveFlags(flag);
        platform::EventStream::Emit("toggle_flag",
                                    {{"flag", step._flag}, {"raise", step._raise}, {"enabled", _toggle.IsEnabled()}});
    }
}

void SmartToggleExample::OnToggle(bool enabled) {
    platform::EventStream::Emit("toggle_changed", {{"object", GetGameObject().Name()}, {"enabled", enabled}});
}

}  // namespace Orvane::Core::Examples
