/*
 * Lays the debug menu out in columns, where column 0 lists the root's children and column k+1
 * lists those of hierarchy[k]. Columns are created on demand and hidden rather than destroyed,
 * while button views come from two free lists, one for watchers and one for actions, toggles and
 * offered values. Awake must run before anything is shown, as it gives those lists their
 * templates. Pinned watchers go to a separate column that changes of selection do not rebuild.
 */
#include "toolkit/debug/debug_menu_ui.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/errors.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/debug/debug_menu.h"

namespace Orvane::DebugMenu {

using DebugMenuElements::DebugMenuElementUIType;
using DebugMenuElements::DebugMenuParameterElement;
using DebugMenuElements::DebugMenuParameterListElement;

void DebugMenuUI::Awake() {
    SetInstance(this);
    _debugMenuActions.InitElementList(_actionUITemplate, &GetTransform());
    _debugMenuWatchers.InitElementList(_watcherUITemplate, &GetTransform());
}

void DebugMenuUI::VisitFields(platform::FieldVisitor& v) {
    v("_columnParent", _columnParent);
    v("_columnUITemplate", _columnUITemplate);
    v("_actionUITemplate", _actionUITemplate);
    v("_watcherUITemplate", _watcherUITemplate);
    v("_pinnedColumn", _pinnedColumn);
}

void DebugMenuUI::UpdateFromSelectionHierarchy(const std::vector<ElementPtr>& hierarchy) {
    HideAllColumns();
    auto* menu = DebugMenu::Instance();
    // Shown before anything was registered: no root, so nothing to list.
    if (!menu || !menu->Root()) {
        _currentDepth = 0;
        return;
    }
    ShowElementUI(menu->Root(), GetOrCreateColumnAtDepth(0));
    // A hierarchy of two elements fills columns 0, 1 and 2 and leaves _currentDepth at 2, the
    // index of the deepest column shown.
    for (size_t k = 0; k < hierarchy.size(); ++k)
        ShowElementUI(hierarchy[k], GetOrCreateColumnAtDepth(static_cast<int>(k) + 1));
    _currentDepth = static_cast<int>(hierarchy.size());
}

void DebugMenuUI::ShowElementUI(const ElementPtr& element, int depth) {
    // Going from depth 3 to depth 1 hides columns 3 and 2, then refills column 1. The loop needs
    // the old _currentDepth, so it runs before the assignment.
    for (int i = _currentDepth; i > depth; --i) GetOrCreateColumnAtDepth(i).Hide();
    _currentDepth = depth;
    ShowElementUI(element, GetOrCreateColumnAtDepth(depth));
}

void DebugMenuUI::ShowElementUI(const ElementPtr& element, DebugMenuColumn& column) {
    column.Empty();
    column.Show(element);
    // A copy: a label's callback may register or unregister entries meanwhile.
    auto children = element->Childs();
    for (auto& child : children) ShowElementUIWithinColumn(child, column, true);
}

void DebugMenuUI::ShowElementUIWithinColumn(const ElementPtr& element, DebugMenuColumn& column,
                                            bool updateHierarchySelected) {
    const DebugMenuElementUIType type = element->UIType();
    switch (type) {
        case DebugMenuElementUIType::Action:
        case DebugMenuElementUIType::Toggle:
        case DebugMenuElementUIType::Watcher: {
            DebugMenuElementUI* view = type == DebugMenuElementUIType::Watcher
                                           ? static_cast<DebugMenuElementUI*>(_debugMenuWatchers.GetFreeElement())
                                           : _debugMenuActions.GetFreeElement();
            auto* menu = DebugMenu::Instance();
            if (updateHierarchySelected && menu) {
                // Restores the mark on a view whose element is on the selected path, since hiding
                // a view clears it. Show leaves the marks alone, so this may come first.
                auto& h = menu->SelectionHierarchy();
                if (std::find(h.begin(), h.end(), element) != h.end()) view->OnHierarchySelected(true);
            }
            // A reused view may keep an old place among its siblings; moving it last makes the
            // screen order follow the order of the calls.
            if (auto* rect = view->GetGameObject().GetComponent<platform::RectTransform>()) rect->SetAsLastSibling();
            view->Show(column, element);
            return;
        }
        case DebugMenuElementUIType::Parameter: {
            auto list = std::dynamic_pointer_cast<DebugMenuParameterListElement>(element);
            auto associated = list ? list->AssociatedElement() : nullptr;
            if (!associated) return;  // a list whose action was never bound offers nothing
            auto* menu = DebugMenu::Instance();
            auto parameters = menu ? menu->GetDebugMenuParameters(associated->ParameterPath()) : nullptr;
            auto offer = [&](const DebugObject& value, const std::string& label) {
                DebugMenuActionUI* view = _debugMenuActions.GetFreeElement();
                auto entry = std::make_shared<DebugMenuParameterElement>();
                // Held weakly so that the callback of an offered value does not keep a removed
                // action alive; once the action is gone, the callback does nothing.
                std::weak_ptr<DebugMenuElements::DebugMenuElementWithParameter> target = associated;
                // The action becomes the entry's parent without listing it as a child, so offered
                // values stay out of the tree and are built anew on each showing.
                entry->InitDebugMenuElement(associated->AbsolutePath(), label, value, associated, false);
                entry->Init([target](const DebugObject& parameter) {
                    if (auto a = target.lock()) a->OnParameterSelectedSafe(parameter);
                });
                view->Show(column, entry);
                if (auto* rect = view->GetGameObject().GetComponent<platform::RectTransform>()) rect->SetAsLastSibling();
            };
            if (parameters)
                for (int i = 0; i < parameters->Count(); ++i)
                    offer(parameters->Parameters()[i], parameters->ParametersLabel()[i]);
            // Offered even when no parameter set was found, so the list has at least this entry.
            offer(DebugObject(), "null");
            return;
        }
    }
    throw platform::ArgumentOutOfRangeError("DebugMenuUI : unknown element UI type " + std::to_string(static_cast<int>(type)));
}

void DebugMenuUI::HideAllColumns() {
    for (auto& column : _currentColumns)
        if (auto* c = column.GetOrNull()) c->Hide();
}

DebugMenuColumn& DebugMenuUI::GetOrCreateColumnAtDepth(int depth) {
    // Fills the gap up to the wanted depth: with one column present, asking for depth 2 creates
    // columns 1 and 2. Each starts hidden until an element is shown in it.
    while (static_cast<int>(_currentColumns.size()) <= depth) {
        platform::Transform& parent = _columnParent ? _columnParent->GetTransform() : GetTransform();
        auto* column = DebugTools::CopyTemplateWith<DebugMenuColumn>(_columnUITemplate, parent, "DebugMenuColumn");
        column->GetGameObject().SetName("DebugMenuColumn" + std::to_string(_currentColumns.size()));
        column->Hide();
        _currentColumns.push_back(column);
    }
    return *_currentColumns[depth].Get();
}

void DebugMenuUI::PinWatcher(const WatcherPtr& watcher) {
    if (!watcher) return;
    if (std::find(_currentPinnedWatchers.begin(), _currentPinnedWatchers.end(), watcher) != _currentPinnedWatchers.end())
        return;
    _currentPinnedWatchers.push_back(watcher);
    // The flag is set even without a pinned column, because the watcher's removal checks it before
    // asking to be unpinned.
    watcher->SetPinned(true);
    auto* column = _pinnedColumn.GetOrNull();
    if (!column) return;
    ShowElementUIWithinColumn(watcher, *column, false);
    column->Show(nullptr);
}

void DebugMenuUI::UnpinWatcher(const WatcherPtr& watcher) {
    auto it = std::find(_currentPinnedWatchers.begin(), _currentPinnedWatchers.end(), watcher);
    if (it == _currentPinnedWatchers.end()) return;
    _currentPinnedWatchers.erase(it);
    watcher->SetPinned(false);
    auto* column = _pinnedColumn.GetOrNull();
    if (!column) return;
    column->Hide();
    // The column is rebuilt from the remaining watchers in pin order, and stays hidden once the
    // last one is gone.
    if (!_currentPinnedWatchers.empty()) column->Show(nullptr);
    for (auto& w : _currentPinnedWatchers) ShowElementUIWithinColumn(w, *column, false);
}

}  // namespace Orvane::DebugMenu
