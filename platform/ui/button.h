#pragma once
// Button: a click runs the calls declared in the scene file (`_onClick`, each
// {"target", "component", "operation", "argument"}) and then the listeners
// added in code. A button that is not interactable, or under a group that is
// not, does nothing.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_call.h"

namespace platform {

class Button : public Selectable {
public:
    void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    const std::vector<UiCall>& OnClickCalls() const { return _onClick; }
    // Runs the click's calls and listeners now (as a tap would, interactable or not).
    void Click();

    void OnPointerClick(const PointerEvent& e) override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<UiCall> _onClick;
    std::vector<std::function<void()>> _listeners;
};

}  // namespace platform
