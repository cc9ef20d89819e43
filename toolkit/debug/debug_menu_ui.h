#pragma once
// DebugMenuUI: draws the debug menu as a row of columns. Column 0 lists the
// root's children and column k + 1 the children of selection entry k. Views
// come from two free lists (actions, watchers); pinned watchers sit in a
// column of their own that navigation never touches.
//
// Scene fields: _columnParent (a RectTransform), _columnUITemplate,
// _actionUITemplate and _watcherUITemplate (prefab paths), _pinnedColumn.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/core/singleton.h"
#include "toolkit/debug/debug_menu_column.h"
#include "toolkit/debug/debug_menu_element_types.h"
#include "toolkit/debug/debug_menu_element_ui.h"
#include "toolkit/debug/debug_menu_ui_element_list.h"

namespace Orvane::DebugMenu {

class DebugMenuUI : public Core::Singleton<DebugMenuUI> {
public:
    using IDebugMenuUIElementList = ::Orvane::DebugMenu::IDebugMenuUIElementList;
    template <class T>
    using DebugMenuUIElementList = ::Orvane::DebugMenu::DebugMenuUIElementList<T>;
    using ElementPtr = std::shared_ptr<DebugMenuElements::DebugMenuElement>;
    using WatcherPtr = std::shared_ptr<DebugMenuElements::DebugMenuWatcherElement>;

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

    void UpdateFromSelectionHierarchy(const std::vector<ElementPtr>& hierarchy);
    void ShowElementUI(const ElementPtr& element, int depth);
    void ShowElementUI(const ElementPtr& element, DebugMenuColumn& column);
    void PinWatcher(const WatcherPtr& watcher);
    void UnpinWatcher(const WatcherPtr& watcher);

    DebugMenuUIElementList<DebugMenuActionUI>& Actions() { return _debugMenuActions; }
    DebugMenuUIElementList<DebugMenuWatcherUI>& Watchers() { return _debugMenuWatchers; }
    const std::vector<platform::Ref<DebugMenuColumn>>& CurrentColumns() const { return _currentColumns; }
    DebugMenuColumn* PinnedColumn() const { return _pinnedColumn.GetOrNull(); }
    const std::vector<WatcherPtr>& CurrentPinnedWatchers() const { return _currentPinnedWatchers; }
    int CurrentDepth() const { return _currentDepth; }

private:
    void ShowElementUIWithinColumn(const ElementPtr& element, DebugMenuColumn& column, bool updateHierarchySelected);
    void HideAllColumns();
    DebugMenuColumn& GetOrCreateColumnAtDepth(int depth);

    platform::Ref<platform::RectTransform> _columnParent;
    std::string _columnUITemplate;
    std::string _actionUITemplate;
    std::string _watcherUITemplate;
    platform::Ref<DebugMenuColumn> _pinnedColumn;
    std::vector<platform::Ref<DebugMenuColumn>> _currentColumns;
    DebugMenuUIElementList<DebugMenuActionUI> _debugMenuActions;
    DebugMenuUIElementList<DebugMenuWatcherUI> _debugMenuWatchers;
    int _currentDepth = 0;
    std::vector<WatcherPtr> _currentPinnedWatchers;
};

}  // namespace Orvane::DebugMenu
