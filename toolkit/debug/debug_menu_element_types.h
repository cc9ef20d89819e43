#pragma once
// The kinds of debug menu entries: actions, actions that take a picked value,
// watchers (a live line of text), toggles, and the parameter list and offered
// values that the interface builds for an action with a parameter.
#include <functional>
#include <memory>
#include <string>

#include "toolkit/debug/debug_menu_element.h"

namespace Orvane::DebugMenu::DebugMenuElements {

class DebugMenuActionElement : public DebugMenuElement {
public:
    using DebugMenuAction = std::function<void(const DebugObject& o)>;
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Action; }
    // Runs the action; an action never opens a branch, even when entries were registered below it.
    void OnElementSelected() override { _action(_attachedObject); }
    void Init(DebugMenuAction action) { _action = std::move(action); }

private:
    DebugMenuAction _action;
};

class DebugMenuActionWithParameterElement : public DebugMenuElementWithParameter {
public:
    using DebugMenuActionWithParameter = std::function<void(const DebugObject& o, const DebugObject& param)>;
    void OnParameterSelected(const DebugObject& parameter) override { _action(_attachedObject, parameter); }
    void Init(DebugMenuActionWithParameter action) { _action = std::move(action); }

private:
    DebugMenuActionWithParameter _action;
};

class DebugMenuWatcherElement : public DebugMenuElement {
public:
    using DebugMenuWatcher = std::function<std::string(const DebugObject& o)>;
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Watcher; }
    bool RequireFrequentUIUpdate() const override { return true; }
    bool IsLeaf() const override { return true; }
    int Order() const override { return -10; }
    // An unset watcher throws, which the guarded label shows like any failure.
    std::string GetUserString() override { return _watcher(_attachedObject); }
    void OnElementDestroyed() override;
    DebugMenuWatcherElement* Init(DebugMenuWatcher watcher) {
        _watcher = std::move(watcher);
        return this;
    }
    bool IsPinned() const { return _isPinned; }
    void SetPinned(bool pinned) { _isPinned = pinned; }

private:
    bool _isPinned = false;
    DebugMenuWatcher _watcher;
};

class DebugMenuToggleElement : public DebugMenuElement {
public:
    using DebugMenuToggleGetState = std::function<bool(const DebugObject& o)>;
    using DebugMenuToggleSetState = std::function<void(bool state, const DebugObject& o)>;
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Toggle; }
    bool RequireFrequentUIUpdate() const override { return true; }
    std::string GetUserString() override;
    void OnElementSelected() override { _setState(!_getState(_attachedObject), _attachedObject); }
    DebugMenuToggleElement* Init(DebugMenuToggleGetState get, DebugMenuToggleSetState set) {
        _getState = std::move(get);
        _setState = std::move(set);
        return this;
    }

private:
    DebugMenuToggleGetState _getState;
    DebugMenuToggleSetState _setState;
};

// The "PARAM" child of an action with a parameter: the interface expands it into the offered values.
class DebugMenuParameterListElement : public DebugMenuElement {
public:
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Parameter; }
    DebugMenuParameterListElement* Init(const std::shared_ptr<DebugMenuElementWithParameter>& associatedElement) {
        _associatedElement = associatedElement;
        return this;
    }
    std::shared_ptr<DebugMenuElementWithParameter> AssociatedElement() const { return _associatedElement.lock(); }

private:
    // Weak: the associated element owns this list as its child.
    std::weak_ptr<DebugMenuElementWithParameter> _associatedElement;
};

// One offered value of a parameter list; never part of the tree.
class DebugMenuParameterElement : public DebugMenuElement {
public:
    DebugMenuElementUIType UIType() const override { return DebugMenuElementUIType::Action; }
    std::string GetUserString() override { return "<color=yellow>" + _elementName + "</color>"; }
    void OnElementSelected() override;
    DebugMenuParameterElement* Init(OnParameterSelectedCallback callback) {
        _callback = std::move(callback);
        return this;
    }

private:
    OnParameterSelectedCallback _callback;
};

}  // namespace Orvane::DebugMenu::DebugMenuElements
