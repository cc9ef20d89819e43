/*
 * Ties the debug tools' component classes to the platform's ComponentRegistry, each under a string
 * equal to its class name. An Operation chained to a registration adds a named member function to
 * that class. No component is created here.
 */
#include "toolkit/debug/debug_registry.h"

#include "platform/scene/component_registry.h"
#include "toolkit/debug/debug_gizmo_driver.h"
#include "toolkit/debug/debug_gizmos.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"
#include "toolkit/debug/demo/debug_menu_demo.h"

namespace Orvane::DebugMenu {

void RegisterOrvaneDebug() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<DebugMenu>("DebugMenu").Operation("SetVisible", &DebugMenu::SetVisible);
    ComponentRegistry::Register<DebugMenuUI>("DebugMenuUI");
    ComponentRegistry::Register<DebugMenuColumn>("DebugMenuColumn");
    // OnActionSelected is reached through the base DebugMenuElementUI, and both view classes list
    // it on their own registration.
    ComponentRegistry::Register<DebugMenuActionUI>("DebugMenuActionUI")
        .Operation("OnActionSelected", &DebugMenuElementUI::OnActionSelected);
    ComponentRegistry::Register<DebugMenuWatcherUI>("DebugMenuWatcherUI")
        .Operation("OnActionSelected", &DebugMenuElementUI::OnActionSelected);
    ComponentRegistry::Register<DebugMenuDemo>("DebugMenuDemo");
    ComponentRegistry::Register<DebugGizmos::DebugGizmos>("DebugGizmos");
    ComponentRegistry::Register<DebugGizmos::DebugGizmoDriver>("DebugGizmoDriver");
}

}  // namespace Orvane::DebugMenu
