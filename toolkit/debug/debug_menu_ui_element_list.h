#pragma once
// The free lists of button views: a view taken from a list is shown, and
// goes back when hidden; a new one is copied from the template only when
// every view the list ever made is in use.
#include <stack>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "toolkit/debug/template_copy.h"

namespace Orvane::DebugMenu {

class DebugMenuElementUI;

class IDebugMenuUIElementList {
public:
    virtual ~IDebugMenuUIElementList() = default;
    virtual void FreeElementUI(DebugMenuElementUI* element) = 0;
};

template <class T>
class DebugMenuUIElementList final : public IDebugMenuUIElementList {
public:
    // `home` holds new copies until a column takes them.
    void InitElementList(std::string elementTemplate, platform::Transform* home) {
        _elementTemplate = std::move(elementTemplate);
        _home = home;
    }
    T* GetFreeElement() {
        while (!_freeElementUis.empty()) {
            T* view = _freeElementUis.top().GetOrNull();
            _freeElementUis.pop();
            if (view) return view;  // a view destroyed with its scene is simply forgotten
        }
        T* view = DebugTools::CopyTemplateWith<T>(_elementTemplate, *_home, "button view");
        _currentElementUIs.push_back(view);
        return view;
    }
    void FreeElementUI(DebugMenuElementUI* element) override { _freeElementUis.push(static_cast<T*>(element)); }

    int CreatedCount() const { return static_cast<int>(_currentElementUIs.size()); }
    int FreeCount() const { return static_cast<int>(_freeElementUis.size()); }
    const std::vector<platform::Ref<T>>& CurrentElementUIs() const { return _currentElementUIs; }

private:
    std::string _elementTemplate;
    platform::Transform* _home = nullptr;
    std::stack<platform::Ref<T>, std::vector<platform::Ref<T>>> _freeElementUis;
    std::vector<platform::Ref<T>> _currentElementUIs;
};

}  // namespace Orvane::DebugMenu
