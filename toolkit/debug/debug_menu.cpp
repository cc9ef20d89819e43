/*
 * Keeps a tree of entries that grows and shrinks with registration, and a separate list holding
 * the branch now open. The Register operations go through RegisterElement, which walks the path,
 * creates what is missing and hands back the typed entry for its callbacks to be set. Removal
 * climbs from an entry through the parents it leaves empty. Opening the menu first sweeps out
 * entries whose owner is gone, then passes the open branch to the interface. Parameter sets and
 * filters live in two maps beside the tree, joined only when a set is requested.
 */
#include "toolkit/debug/debug_menu.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/field_visitor.h"
#include "toolkit/debug/debug_menu_ui.h"

namespace Orvane::DebugMenu {
namespace {

// RegisterElement returns null both for a path without segments and for an entry of another kind,
// so the message names both. Because this never returns, callers can use the element right after
// their null check.
[[noreturn]] void RegistrationError(const std::string& path, const char* kind) {
    throw std::invalid_argument("DebugMenu : cannot register " + std::string(kind) + " at '" + path +
                                "': the path is empty or names an entry of another kind");
}

}  // namespace

void DebugMenu::Awake() { SetInstance(this); }

void DebugMenu::VisitFields(platform::FieldVisitor& v) {
    v("_ui", _ui);
    v("_debugMenuParent", _debugMenuParent);
}

void DebugMenu::SetUI(DebugMenuUI* ui) { _ui = ui; }

// Splits at slashes outside tags: "A/<b>Hi</b>/B" gives "A", "<b>Hi</b>" and "B", because the two
// "<" raise the depth to 2 and the slash in "</b>" brings it back to 0. A trailing slash adds no
// segment, but a leading or doubled one yields an empty segment.
std::vector<std::string> DebugMenu::GetSplitedPath(const std::string& path) {
    std::vector<std::string> segments;
    std::string current;
    int tagDepth = 0;
    for (char c : path) {
        if (c == '<') {
            ++tagDepth;
            current += c;
        } else if (c == '/' && tagDepth > 0) {
            tagDepth -= 2;  // "<" opened a tag and "</" closes it: the pair is spent
            current += c;
        } else if (c == '/') {
            segments.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is cleared before it collects the
            // next segment.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) segments.push_back(std::move(current));
    return segments;
}

// Paths built by RegisterElement start with a slash, as in "/Level/Restart". Dropping it here lets
// such a path be looked up without an empty first segment. The walk ends with null at the first
// name that has no child.
DebugMenu::ElementPtr DebugMenu::GetElementAtPath(const std::string& path) const {
    if (!_root) return nullptr;
    std::string p = path.size() >= 2 && path[0] == '/' ? path.substr(1) : path;
    auto segments = GetSplitedPath(p);
    if (segments.empty()) return nullptr;
    ElementPtr current = _root;
    for (auto& segment : segments) {
        current = current->GetChildFromName(segment);
        if (!current) return nullptr;
    }
    return current;
}

bool DebugMenu::InSelectionHierarchy(const DebugMenuElement* element) const {
    return std::any_of(_currentSelectionHierarchy.begin(), _currentSelectionHierarchy.end(),
                       [&](const ElementPtr& e) { return e.get() == element; });
}

// Walks the path from the root and creates each missing segment: a T for the last one, a plain
// DebugMenuElement for those before it. For "Level/Restart" that is a plain "Level" holding a T
// named "Restart". An entry that already exists is reused and keeps the attached object it was
// created with. The final cast gives null when the existing last entry is not a T.
template <class T>
std::shared_ptr<T> DebugMenu::RegisterElement(const std::string& path, const DebugObject& attachedObject) {
    bool rootCreated = false;
    // The root is made on first use, with an empty name and path and the menu itself as its
    // attached object.
    if (!_root) {
        _root = CreateMenuElement<DebugMenuElement>("", "", DebugObject::Of(this), nullptr);
        rootCreated = true;
    }
    auto segments = GetSplitedPath(path);
    if (segments.empty()) return nullptr;
    bool refresh = false;
    ElementPtr current = _root;
    for (size_t i = 0; i < segments.size(); ++i) {
        ElementPtr child = current->GetChildFromName(segments[i]);
        if (!child) {
            const std::string childPath = current->AbsolutePath() + "/" + segments[i];
            if (i + 1 == segments.size())
                child = CreateMenuElement<T>(childPath, segments[i], attachedObject, current);
            else
                child = CreateMenuElement<DebugMenuElement>(childPath, segments[i], attachedObject, current);
        }
        if (_visible && !refresh && InSelectionHierarchy(child.get())) refresh = true;
        current = child;
    }
    if (rootCreated || refresh) RefreshCurrentUI(false);
    return std::dynamic_pointer_cast<T>(current);
}

// Registers two entries: the action, and under it a parameter list named PARAM that is given the
// action, so "Time/Scale" also gets "Time/Scale/PARAM". Both share one attached object. Either
// failure raises, so the returned pointer is never null.
template <class T>
std::shared_ptr<T> DebugMenu::RegisterElementWithParameter(const std::string& path, const DebugObject& attachedObject,
                                                           const std::string& parameterPath) {
    auto element = RegisterElement<T>(path, attachedObject);
    if (!element) RegistrationError(path, "an action with a parameter");
    element->InitParameter(parameterPath);
    auto list = RegisterElement<DebugMenuElements::DebugMenuParameterListElement>(path + "/PARAM", attachedObject);
    if (!list) RegistrationError(path + "/PARAM", "a parameter list");
    list->Init(element);
    return element;
}

void DebugMenu::RegisterAction(const std::string& path, DebugObject attachedObject,
                               DebugMenuActionElement::DebugMenuAction action) {
    // With the menu disabled at compile time, registration returns before the path is looked at:
    // no root is created and a bad path raises nothing.
    if constexpr (!kDebugMenuEnabled) return;
    auto element = RegisterElement<DebugMenuActionElement>(path, attachedObject);
    if (!element) RegistrationError(path, "an action");
    // This also runs when the path already held an action, so registering again hands the new
    // callback to the existing entry.
    element->Init(std::move(action));
}

void DebugMenu::RegisterActionWithParameter(
    const std::string& path, DebugObject attachedObject, const std::string& parameterPath,
    DebugMenuActionWithParameterElement::DebugMenuActionWithParameter action) {
    if constexpr (!kDebugMenuEnabled) return;
    auto element = RegisterElementWithParameter<DebugMenuActionWithParameterElement>(path, attachedObject, parameterPath);
    element->Init(std::move(action));
}

void DebugMenu::RegisterWatcher(const std::string& path, DebugObject attachedObject,
                                DebugMenuWatcherElement::DebugMenuWatcher watcher) {
    if constexpr (!kDebugMenuEnabled) return;
    auto element = RegisterElement<DebugMenuWatcherElement>(path, attachedObject);
    if (!element) RegistrationError(path, "a watcher");
    element->Init(std::move(watcher));
}

void DebugMenu::RegisterToggle(const std::string& path, DebugObject attachedObject,
                               DebugMenuToggleElement::DebugMenuToggleGetState get,
                               DebugMenuToggleElement::DebugMenuToggleSetState set) {
    if constexpr (!kDebugMenuEnabled) return;
    auto element = RegisterElement<DebugMenuToggleElement>(path, attachedObject);
    if (!element) RegistrationError(path, "a toggle");
    element->Init(std::move(get), std::move(set));
}

void DebugMenu::UnregisterElement(const std::string& path) {
    if (auto element = GetElementAtPath(path)) UnregisterElement(std::move(element));
}

// Climbs while parents become empty. If "Restart" is the only child of "Level", removing it
// removes "Level" too, then the climb stops at the root, which is kept even when empty. The
// pointer is taken by value, which keeps the entry alive after its parent lets go of it and lets
// the loop reassign it.
void DebugMenu::UnregisterElement(ElementPtr element) {
    if (!_root || element == _root) return;
    bool refresh = false;
    while (true) {
        ElementPtr parent = element->Parent();
        if (!parent) break;  // already unregistered
        parent->RemoveChild(element.get());
        element->Invalidate();
        if (_visible && !refresh && InSelectionHierarchy(parent.get())) refresh = true;
        if (parent->ChildCount() > 0 || parent == _root) break;
        element = parent;
    }
    if (refresh) RefreshCurrentUI(false);
}

void DebugMenu::RegisterParameter(const std::string& parameterType, std::string parameterName, DebugObject parameter) {
    if constexpr (!kDebugMenuEnabled) return;
    auto& set = _debugMenuParameters[parameterType];
    // operator[] inserts a null pointer for a type seen for the first time.
    if (!set) set = std::make_shared<DebugMenuParameters>();
    set->Add(std::move(parameterName), std::move(parameter));
}

void DebugMenu::UnregisterParameter(const std::string& parameterType, const std::string& parameterName,
                                    const DebugObject& parameter) {
    // The set itself stays in the map even when its last parameter goes, so such a type still
    // yields an empty copy, not null.
    if (auto it = _debugMenuParameters.find(parameterType); it != _debugMenuParameters.end())
        it->second->Remove(parameterName, parameter);
}

void DebugMenu::RegisterParameterFilter(const std::string& parameterType, const std::string& filterName,
                                        DebugMenuParameterFilter filter) {
    if constexpr (!kDebugMenuEnabled) return;
    // GetDebugMenuParameters splits its path at every slash and rebuilds this key from two
    // segments, so neither the type nor the filter name may contain a slash.
    _debugMenuParameterFilters.try_emplace(parameterType + "/" + filterName, std::move(filter));
}

void DebugMenu::UnregisterParameterFilter(const std::string& parameterType, const std::string& filterName) {
    _debugMenuParameterFilters.erase(parameterType + "/" + filterName);
}

// For "TimeScale/a/b" the set "TimeScale" is copied, then the filters "TimeScale/a" and
// "TimeScale/b" run on the copy in turn, so a parameter must pass both. A filter name that is not
// registered is skipped. Working on a copy leaves the registered set whole for the next request.
std::shared_ptr<DebugMenuParameters> DebugMenu::GetDebugMenuParameters(const std::string& path) const {
    std::vector<std::string> segments;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    auto set = _debugMenuParameters.find(segments[0]);
    if (set == _debugMenuParameters.end()) return nullptr;
    auto copy = set->second->CreateNewCopy();
    for (size_t i = 1; i < segments.size(); ++i) {
        auto filter = _debugMenuParameterFilters.find(segments[0] + "/" + segments[i]);
        if (filter == _debugMenuParameterFilters.end()) continue;
        // Runs from the back so that a removal does not shift the parameters still to be checked.
        for (int k = copy->Count() - 1; k >= 0; --k)
            if (!filter->second(copy->Parameters()[k])) copy->RemoveAt(k);
    }
    return copy;
}

void DebugMenu::RequestDebugMenuParameter(const std::string& path,
                                          const DebugMenuElements::OnParameterSelectedCallback& callback) {
    if (!GetDebugMenuParameters(path)) callback(DebugObject());
}

void DebugMenu::RebuildUI() {
    if (auto* ui = _ui.GetOrNull()) ui->UpdateFromSelectionHierarchy(_currentSelectionHierarchy);
}

// The sweep and the rebuild run before the flag changes and the parent is activated. When opening
// from hidden, refreshes asked for during the sweep therefore return early, and the single rebuild
// here serves them all.
void DebugMenu::SetVisible(bool visible) {
    if constexpr (!kDebugMenuEnabled) return;
    if (visible) {
        CheckMenuForDestroyedObject();
        RebuildUI();
    }
    _visible = visible;
    if (auto* parent = _debugMenuParent.GetOrNull()) parent->SetActive(visible);
}

void DebugMenu::AddElementToSelectionHierarchy(const ElementPtr& element) {
    // An entry unregistered while its button was still shown has no place in the
    // branch any more: rebuild without it rather than cut the branch at a bogus depth.
    if (element->IsValid() && element != _root) {
        // Depth counts from 1, so an entry belongs at index depth - 1. Choosing an entry of depth
        // 2 while three are open cuts the branch to its first entry and appends the new one; with
        // only one open, nothing is cut.
        const int d = element->Depth();
        if (d <= static_cast<int>(_currentSelectionHierarchy.size()))
            _currentSelectionHierarchy.erase(_currentSelectionHierarchy.begin() + (d - 1),
                                             _currentSelectionHierarchy.end());
        _currentSelectionHierarchy.push_back(element);
    }
    RebuildUI();
}

// Does nothing while hidden, since SetVisible rebuilds on opening. Without forceRefresh, the
// interface is rebuilt only if the open branch held an entry that is no longer valid.
void DebugMenu::RefreshCurrentUI(bool forceRefresh) {
    if (!_visible) return;
    auto invalid = std::find_if(_currentSelectionHierarchy.begin(), _currentSelectionHierarchy.end(),
                                [](const ElementPtr& e) { return !e->IsValid(); });
    if (invalid != _currentSelectionHierarchy.end()) {
        // Later entries were opened beneath the invalid one, so they go with it: if the second of
        // three is invalid, only the first stays.
        _currentSelectionHierarchy.erase(invalid, _currentSelectionHierarchy.end());
        forceRefresh = true;
    }
    if (forceRefresh) RebuildUI();
}

// Drops parameters whose object is no longer present, from the back so the indexes stay right,
// then sweeps the tree for entries with dead owners.
void DebugMenu::CheckMenuForDestroyedObject() {
    for (auto& [type, set] : _debugMenuParameters)
        for (int i = set->Count() - 1; i >= 0; --i)
            if (!set->Parameters()[i].IsPresent()) set->RemoveAt(i);
    if (_root) SweepElement(_root);
}

// Only leaves are tested. A leaf goes when it has an owner that is no longer alive; one without an
// owner stays. Branches disappear through UnregisterElement once their last child is gone.
void DebugMenu::SweepElement(const ElementPtr& element) {
    if (element->IsLeaf()) {
        const DebugObject& owner = element->AttachedObject();
        if (owner.IsPresent() && !owner.IsAlive()) UnregisterElement(element);
        return;
    }
    // A visit may remove children, and an emptied branch, from the lists walked here.
    for (int i = element->ChildCount() - 1; i >= 0; --i) {
        if (i >= element->ChildCount()) continue;
        // Copied rather than referenced: unregistering the child erases its slot in this list
        // while the call below is still using it.
        ElementPtr child = element->Childs()[i];
        SweepElement(child);
    }
}

// Null both when nothing is at the path and when the entry there is not a watcher; the pin
// operations then do nothing.
std::shared_ptr<DebugMenuWatcherElement> DebugMenu::WatcherAt(const std::string& path) const {
    return std::dynamic_pointer_cast<DebugMenuWatcherElement>(GetElementAtPath(path));
}

void DebugMenu::PinWatcher(const std::string& path) {
    auto watcher = WatcherAt(path);
    if (auto* ui = _ui.GetOrNull(); ui && watcher) ui->PinWatcher(watcher);
}

void DebugMenu::SetPinWatcher(const std::string& path, bool state) {
    auto watcher = WatcherAt(path);
    auto* ui = _ui.GetOrNull();
    if (!ui || !watcher) return;
    if (state) ui->PinWatcher(watcher);
    else ui->UnpinWatcher(watcher);
}

namespace {
// Accepts an object that yields the watcher directly or only as its base element type, which is
// then cast down.
std::shared_ptr<DebugMenuWatcherElement> WatcherOf(const DebugObject& o) {
    if (auto w = o.AsShared<DebugMenuWatcherElement>()) return w;
    return std::dynamic_pointer_cast<DebugMenuWatcherElement>(o.AsShared<DebugMenuElement>());
}
}  // namespace

// Raises for an object that is not a watcher, whereas the setter of the same shape ignores it.
bool DebugMenu::IsWatcherPinned(const DebugObject& watcher) {
    auto w = WatcherOf(watcher);
    if (!w) throw std::invalid_argument("DebugMenu : IsWatcherPinned needs a watcher element");
    return w->IsPinned();
}

void DebugMenu::SetPinWatcher(bool state, const DebugObject& watcher) {
    auto w = WatcherOf(watcher);
    // Being static, this reaches the interface through the current instance, and does nothing if
    // either is absent.
    auto* menu = Instance();
    auto* ui = menu ? menu->UI() : nullptr;
    if (!w || !ui) return;
    if (state) ui->PinWatcher(w);
    else ui->UnpinWatcher(w);
}

}  // namespace Orvane::DebugMenu
