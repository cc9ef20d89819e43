#pragma once
// DebugMenuDemo: a client of the debug menu for the example scene. It
// registers actions, an action with a parameter list, watchers, toggles and a
// pinned watcher, and unregisters them when it goes.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "toolkit/debug/debug_gizmo_driver.h"

namespace Orvane::DebugMenu {

class DebugMenuDemo : public platform::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    int Greetings() const { return _greetings; }

private:
    platform::Ref<DebugGizmos::DebugGizmoDriver> _gizmos;
    bool _openOnStart = true;
    int _greetings = 0;
    bool _registered = false;
};

}  // namespace Orvane::DebugMenu
