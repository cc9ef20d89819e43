/*
 * Unpins a removed watcher, labels a toggle with its live state, and hands a picked value to its
 * callback.
 */
#include "toolkit/debug/debug_menu_element_types.h"

#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"

namespace Orvane::DebugMenu::DebugMenuElements {

void DebugMenuWatcherElement::OnElementDestroyed() {
    if (!_isPinned) return;
    auto* menu = DebugMenu::Instance();
    // Unpinning drops the interface's shared reference to the watcher, which would otherwise keep
    // it alive and listed after its removal.
    if (auto* ui = menu ? menu->UI() : nullptr)
        ui->UnpinWatcher(std::static_pointer_cast<DebugMenuWatcherElement>(shared_from_this()));
}

std::string DebugMenuToggleElement::GetUserString() {
    const bool on = _getState(_attachedObject);
    return std::string("<b><color=") + (on ? "lime" : "red") + ">[" + (on ? "ON" : "OFF") + "]</color></b> " +
           _elementName;
}

void DebugMenuParameterElement::OnElementSelected() {
    _callback(_attachedObject);
    if (auto* menu = DebugMenu::Instance()) menu->RefreshCurrentUI(true);
}

}  // namespace Orvane::DebugMenu::DebugMenuElements
