/*
 * Fills the debug menu with sample entries in Start and takes them out again in OnDestroy. An
 * entry is a slash-separated path with callbacks; all but the pin toggle carry the demo itself as
 * their DebugObject, and callbacks that need it get it back with As. Toggles hold no state here:
 * they read the time scale, the gizmo switch or the pin when asked.
 */
#include "toolkit/debug/demo/debug_menu_demo.h"

#include <cstdio>
#include <stdexcept>

#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_gizmos.h"

namespace Orvane::DebugMenu {
namespace {

// The format must take exactly one double, and the result is cut at 63 characters. Format("x%g",
// 0.25) gives "x0.25" and 1.0 gives "x1".
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Paths for OnDestroy to unregister. They must match the ones in Start letter for letter, so
// renaming an entry means changing both places.
const char* kPaths[] = {"Stats/Frame",      "Stats/Time scale", "Stats/Broken watcher", "Stats/Pin frame",
                        "Game/Say hello",   "Game/Paused",      "Game/Failing action",  "Time/Set scale",
                        "Gizmos/Replay",    "Gizmos/Mesh gizmos"};

}  // namespace

void DebugMenuDemo::VisitFields(platform::FieldVisitor& v) {
    v("_gizmos", _gizmos);
    v("_openOnStart", _openOnStart);
}

void DebugMenuDemo::Start() {
    auto* menu = DebugMenu::Instance();
    if (!menu) return;
    const DebugObject self = DebugObject::Of(this);
    using platform::Time;

    menu->RegisterWatcher("Stats/Frame", self, [](const DebugObject&) {
        return "Frame <b>" + std::to_string(Time::FrameCount()) + "</b>";
    });
    menu->RegisterWatcher("Stats/Time scale", self, [](const DebugObject&) {
        return "Time scale <b>" + Format("%.2f", Time::Scale()) + "</b>  paused: " + (Time::Scale() == 0 ? "True" : "False");
    });
    menu->RegisterWatcher("Stats/Broken watcher", self, [](const DebugObject&) -> std::string {
        throw std::runtime_error("this watcher always fails");
    });
    // A toggle whose attached object is the watcher shows and switches its pin.
    auto frame = menu->GetElementAtPath("Stats/Frame");
    // Stats/Frame has to be registered before this point, because its element is looked up by path
    // just above.
    menu->RegisterToggle("Stats/Pin frame", DebugObject::Shared(frame), &DebugMenu::IsWatcherPinned,
                         [](bool state, const DebugObject& o) { DebugMenu::SetPinWatcher(state, o); });

    menu->RegisterAction("Game/Say hello", self, [](const DebugObject& o) {
        if (auto* demo = o.As<DebugMenuDemo>()) ++demo->_greetings;
    });
    menu->RegisterAction("Game/Failing action", self, [](const DebugObject&) {
        throw std::runtime_error("this action always fails");
    });
    // No paused flag is stored: a scale of exactly 0 counts as paused. Switching off sets 1, so a
    // scale of 2 set before the pause does not come back.
    menu->RegisterToggle(
        "Game/Paused", self, [](const DebugObject&) { return Time::Scale() == 0; },
        [](bool paused, const DebugObject&) { Time::SetScale(paused ? 0 : 1); });

    // The values are stored as double and matched by exact type, so callbacks must ask for
    // As<double>; As<float> would give null.
    for (double scale : {0.25, 0.5, 1.0, 2.0, 4.0})
        menu->RegisterParameter("TimeScale", Format("x%g", scale), DebugObject::Value(scale));
    // Of the five scales, 1, 2 and 4 pass while 0.25 and 0.5 do not. An object that holds no
    // double fails as well.
    menu->RegisterParameterFilter("TimeScale", "fast", [](const DebugObject& o) {
        const double* s = o.As<double>();
        return s && *s >= 1.0;
    });
    menu->RegisterActionWithParameter("Time/Set scale", self, "TimeScale", [](const DebugObject&, const DebugObject& p) {
        const double* s = p.As<double>();
        Time::SetScale(s ? *s : 1.0);  // "null" puts the normal speed back
    });
    menu->RegisterActionWithParameter("Time/Set fast scale", self, "TimeScale/fast",
                                      [](const DebugObject&, const DebugObject& p) {
                                          // Without a value the current scale stays, unlike the
                                          // entry above, which falls back to 1.
                                          if (const double* s = p.As<double>()) Time::SetScale(*s);
                                      });

    menu->RegisterAction("Gizmos/Replay", self, [](const DebugObject& o) {
        auto* demo = o.As<DebugMenuDemo>();
        // The driver is fetched on each call, so an unset or destroyed one makes this do nothing.
        if (auto* driver = demo ? demo->_gizmos.GetOrNull() : nullptr) driver->Replay();
    });
    menu->RegisterToggle(
        "Gizmos/Mesh gizmos", self, [](const DebugObject&) { return DebugGizmos::DebugGizmos::MESH_GIZMOS; },
        [](bool on, const DebugObject&) { DebugGizmos::DebugGizmos::SetMeshRendering(on); });

    menu->PinWatcher("Stats/Time scale");
    _registered = true;
    if (_openOnStart) menu->SetVisible(true);
}

void DebugMenuDemo::OnDestroy() {
    // When Start found no menu or never ran, _registered is false and there is nothing to take
    // back.
    auto* menu = _registered ? DebugMenu::Instance() : nullptr;
    if (!menu) return;
    for (const char* path : kPaths) menu->UnregisterElement(path);
    menu->UnregisterElement("Time/Set fast scale");
}

}  // namespace Orvane::DebugMenu
