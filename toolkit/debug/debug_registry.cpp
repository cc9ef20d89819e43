/*
 * Ties the debug menu and gizmo component types to the string names given here, through registrar
 * constants constructed during static initialisation in the order written. A registrar with a
 * second argument also takes a callback that publishes member functions as named operations.
 */
#include "platform/scene/component_registry.h"
#include "toolkit/debug/debug_gizmo_driver.h"
#include "toolkit/debug/debug_gizmos.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"
#include "toolkit/debug/demo/debug_menu_demo.h"

namespace Orvane::DebugMenu {

namespace {
const platform::ComponentRegistrar<DebugMenu> kDebugMenu("DebugMenu", [](auto& type) {
    type.Operation("SetVisible", &DebugMenu::SetVisible).Operation("ToggleVisible", &DebugMenu::ToggleVisible);
});
const platform::ComponentRegistrar<DebugMenuUI> kDebugMenuUI("DebugMenuUI");
const platform::ComponentRegistrar<DebugMenuColumn> kDebugMenuColumn("DebugMenuColumn");
// The operation is named through the base DebugMenuElementUI, so both view types publish the same
// member function, each under its own registration.
const platform::ComponentRegistrar<DebugMenuActionUI> kDebugMenuActionUI("DebugMenuActionUI", [](auto& type) {
    type.Operation("OnActionSelected", &DebugMenuElementUI::OnActionSelected);
});
const platform::ComponentRegistrar<DebugMenuWatcherUI> kDebugMenuWatcherUI("DebugMenuWatcherUI", [](auto& type) {
    type.Operation("OnActionSelected", &DebugMenuElementUI::OnActionSelected);
});
const platform::ComponentRegistrar<DebugMenuDemo> kDebugMenuDemo("DebugMenuDemo");
// The first DebugGizmos is the sibling namespace, the second the class inside it.
const platform::ComponentRegistrar<DebugGizmos::DebugGizmos> kDebugGizmos("DebugGizmos");
const platform::ComponentRegistrar<DebugGizmos::DebugGizmoDriver> kDebugGizmoDriver("DebugGizmoDriver");
}  // namespace

}  // namespace Orvane::DebugMenu
