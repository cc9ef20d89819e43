/*
 * Stores labelled values in two parallel lists that are added to, erased from and copied together.
 */
#include "toolkit/debug/debug_menu_parameters.h"

#include <algorithm>

namespace Orvane::DebugMenu::DebugMenuElements {

void DebugMenuParameters::Add(std::string name, DebugObject parameter) {
    _parameters.push_back(std::move(parameter));
    _parametersLabel.push_back(std::move(name));
}

void DebugMenuParameters::Remove(const std::string&, const DebugObject& parameter) {
    auto it = std::find(_parameters.begin(), _parameters.end(), parameter);
    if (it != _parameters.end()) RemoveAt(static_cast<int>(it - _parameters.begin()));
}

void DebugMenuParameters::RemoveAt(int index) {
    if (index < 0 || index >= Count()) return;
    // Erases the same index from both lists so that later entries shift together: after removing
    // index 1 of three, old index 2 is index 1 in each.
    _parameters.erase(_parameters.begin() + index);
    _parametersLabel.erase(_parametersLabel.begin() + index);
}

std::shared_ptr<DebugMenuParameters> DebugMenuParameters::CreateNewCopy() const {
    // Removing entries from the copy leaves this set's lists untouched.
    auto copy = std::make_shared<DebugMenuParameters>();
    copy->_parameters = _parameters;
    copy->_parametersLabel = _parametersLabel;
    return copy;
}

}  // namespace Orvane::DebugMenu::DebugMenuElements
