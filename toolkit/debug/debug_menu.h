#pragma once
// DebugMenu: the registry behind the in-game debug menu. Game code publishes
// entries under slash-separated paths ("Level/Restart"), each with the object
// that owns it and its callbacks; the menu keeps the tree, the parameter sets
// and filters, and the branch the user has opened, and shows or hides the
// interface (DebugMenuUI).
//
//   auto* menu = DebugMenu::Instance();
//   menu->RegisterAction("Level/Restart", DebugObject::Of(this), [](const DebugObject& o) { ... });
//   menu->RegisterWatcher("Stats/Frame", DebugObject::Of(this), [](const DebugObject&) { return "..."; });
//   menu->RegisterParameter("TimeScale", "x2", DebugObject::Value(2.0f));
//   menu->RegisterActionWithParameter("Time/Scale", owner, "TimeScale", action);
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "toolkit/core/singleton.h"
#include "toolkit/debug/debug_menu_element_types.h"
#include "toolkit/debug/debug_menu_parameters.h"
#include "toolkit/debug/debug_switches.h"

namespace Orvane::DebugMenu {

class DebugMenuUI;
using DebugMenuElements::DebugMenuActionElement;
using DebugMenuElements::DebugMenuActionWithParameterElement;
using DebugMenuElements::DebugMenuElement;
using DebugMenuElements::DebugMenuParameters;
using DebugMenuElements::DebugMenuToggleElement;
using DebugMenuElements::DebugMenuWatcherElement;

class DebugMenu : public Core::Singleton<DebugMenu> {
public:
    using DebugMenuParameterFilter = std::function<bool(const DebugObject& o)>;
    using ElementPtr = std::shared_ptr<DebugMenuElement>;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Registration. A path that names an entry of another kind, or no segment at all,
    // raises std::invalid_argument and stores nothing.
    void RegisterAction(const std::string& path, DebugObject attachedObject,
                        DebugMenuActionElement::DebugMenuAction action);
    void RegisterActionWithParameter(const std::string& path, DebugObject attachedObject,
                                     const std::string& parameterPath,
                                     DebugMenuActionWithParameterElement::DebugMenuActionWithParameter action);
    void RegisterWatcher(const std::string& path, DebugObject attachedObject,
                         DebugMenuWatcherElement::DebugMenuWatcher watcher);
    void RegisterToggle(const std::string& path, DebugObject attachedObject,
                        DebugMenuToggleElement::DebugMenuToggleGetState get,
                        DebugMenuToggleElement::DebugMenuToggleSetState set);
    // Removes the entry and every branch this leaves empty; nothing when the path names nothing.
    void UnregisterElement(const std::string& path);
    template <class T>
    std::shared_ptr<T> CreateMenuElement(const std::string& absolutePath, const std::string& elementName,
                                         DebugObject attachedObject, const ElementPtr& parent) {
        auto element = std::make_shared<T>();
        element->InitDebugMenuElement(absolutePath, elementName, std::move(attachedObject), parent, true);
        return element;
    }

    // Parameters.
    void RegisterParameter(const std::string& parameterType, std::string parameterName, DebugObject parameter);
    void UnregisterParameter(const std::string& parameterType, const std::string& parameterName,
                             const DebugObject& parameter);
    // A second filter under the same type and name is ignored.
    void RegisterParameterFilter(const std::string& parameterType, const std::string& filterName,
                                 DebugMenuParameterFilter filter);
    void UnregisterParameterFilter(const std::string& parameterType, const std::string& filterName);
    // "Type/filter/filter…": a filtered copy of the type's set, or null when the type has none.
    std::shared_ptr<DebugMenuParameters> GetDebugMenuParameters(const std::string& path) const;
    void RequestDebugMenuParameter(const std::string& path,
                                   const DebugMenuElements::OnParameterSelectedCallback& callback);

    // Visibility and selection.
    void SetVisible(bool visible);
    void ToggleVisible() { SetVisible(!_visible); }
    void AddElementToSelectionHierarchy(const ElementPtr& element);
    void RefreshCurrentUI(bool forceRefresh);
    void CheckMenuForDestroyedObject();
    // Segments of a menu path; a "/" inside a rich-text tag ("</color>") stays in its segment.
    static std::vector<std::string> GetSplitedPath(const std::string& path);

    // Pinned watchers (the pin list belongs to the interface).
    void PinWatcher(const std::string& path);
    void SetPinWatcher(const std::string& path, bool state);
    // Shaped like a toggle's getter and setter: register a toggle whose attached object is a watcher.
    static bool IsWatcherPinned(const DebugObject& watcher);
    static void SetPinWatcher(bool state, const DebugObject& watcher);

    bool Visible() const { return _visible; }
    const ElementPtr& Root() const { return _root; }
    const std::vector<ElementPtr>& SelectionHierarchy() const { return _currentSelectionHierarchy; }
    DebugMenuUI* UI() const { return _ui.GetOrNull(); }
    void SetUI(DebugMenuUI* ui);
    void SetDebugMenuParent(platform::GameObject* parent) { _debugMenuParent = parent; }
    // The element at a menu path (a leading "/" is dropped), or null.
    ElementPtr GetElementAtPath(const std::string& path) const;

private:
    template <class T>
    std::shared_ptr<T> RegisterElement(const std::string& path, const DebugObject& attachedObject);
    template <class T>
    std::shared_ptr<T> RegisterElementWithParameter(const std::string& path, const DebugObject& attachedObject,
                                                    const std::string& parameterPath);
    void UnregisterElement(ElementPtr element);
    bool InSelectionHierarchy(const DebugMenuElement* element) const;
    void SweepElement(const ElementPtr& element);
    void RebuildUI();
    std::shared_ptr<DebugMenuWatcherElement> WatcherAt(const std::string& path) const;

    platform::Ref<DebugMenuUI> _ui;
    platform::Ref<platform::GameObject> _debugMenuParent;
    bool _visible = false;
    ElementPtr _root;
    std::map<std::string, std::shared_ptr<DebugMenuParameters>> _debugMenuParameters;
    std::map<std::string, DebugMenuParameterFilter> _debugMenuParameterFilters;
    std::vector<ElementPtr> _currentSelectionHierarchy;
};

}  // namespace Orvane::DebugMenu
