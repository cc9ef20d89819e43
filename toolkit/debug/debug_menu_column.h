#pragma once
// DebugMenuColumn: one column of the debug menu: the button views of one
// element's children, under `_elementParent`, in the order they were shown.
// A column taller than its space is scaled down to fit (at most to half size);
// the layout it measures exists only where a renderer lays the interface out.
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/debug/debug_menu_element.h"

namespace Orvane::DebugMenu {

class DebugMenuElementUI;

class DebugMenuColumn : public platform::Component {
public:
    void Show(const std::shared_ptr<DebugMenuElements::DebugMenuElement>& element);
    void Hide();
    void Empty();
    void RegisterElementUI(DebugMenuElementUI* ui);
    void UnregisterElementUI(DebugMenuElementUI* ui);

    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::RectTransform* ElementParent() const { return _elementParent.GetOrNull(); }
    const std::vector<platform::Ref<DebugMenuElementUI>>& CurrentUIs() const { return _currentUIs; }
    const std::shared_ptr<DebugMenuElements::DebugMenuElement>& CurrentElement() const { return _currentElement; }

private:
    platform::Ref<platform::RectTransform> _elementParent;
    std::vector<platform::Ref<DebugMenuElementUI>> _currentUIs;
    std::shared_ptr<DebugMenuElements::DebugMenuElement> _currentElement;
};

}  // namespace Orvane::DebugMenu
