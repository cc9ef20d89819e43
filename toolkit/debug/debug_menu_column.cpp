#include "toolkit/debug/debug_menu_column.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/debug/debug_menu_element_ui.h"

namespace Orvane::DebugMenu {

void DebugMenuColumn::VisitFields(platform::FieldVisitor& v) { v("_elementParent", _elementParent); }

void DebugMenuColumn::Show(const std::shared_ptr<DebugMenuElements::DebugMenuElement>& element) {
    _currentElement = element;
    GetGameObject().SetActive(true);
}

void DebugMenuColumn::Hide() {
    Empty();
    GetGameObject().SetActive(false);
}

// Hiding a view may make it unregister itself, so the size is compared afterwards and the last
// reference is dropped only if nothing was removed. Each pass thus shortens the list and the loop
// ends.
void DebugMenuColumn::Empty() {
    while (!_currentUIs.empty()) {
        DebugMenuElementUI* view = _currentUIs.back().GetOrNull();
        if (!view) {
            _currentUIs.pop_back();
            continue;
        }
        const size_t before = _currentUIs.size();
        view->Hide();
        if (_currentUIs.size() == before) _currentUIs.pop_back();  // a view shown elsewhere since
    }
}

void DebugMenuColumn::RegisterElementUI(DebugMenuElementUI* ui) { _currentUIs.push_back(ui); }

void DebugMenuColumn::UnregisterElementUI(DebugMenuElementUI* ui) {
    auto it = std::find_if(_currentUIs.begin(), _currentUIs.end(), [&](auto& r) { return r.GetOrNull() == ui; });
    if (it != _currentUIs.end()) _currentUIs.erase(it);
}

void DebugMenuColumn::LateUpdate() {
    // Clamp: a column whose entries are taller than its own rectangle shrinks to fit.
    auto* content = _elementParent.GetOrNull();
    auto* own = GetGameObject().GetComponent<platform::RectTransform>();
    if (!content || !own || content == own) return;
    const float available = own->Rect().Size().y;
    const float needed = content->Rect().Size().y;
    if (available <= 0 || needed <= 0) return;  // not laid out (headless)
    const float current = content->GetTransform().LocalScale().y;
    // Entries are finger-sized (48 dp on a phone), so a long list needs to shrink further than a short one.
    const float scale = std::clamp(available / needed, 0.25f, 1.0f);  // rectangles are unscaled
    if (std::abs(scale - current) > 1e-3f) content->GetTransform().SetLocalScale(glm::vec3(scale, scale, 1));
}

}  // namespace Orvane::DebugMenu
