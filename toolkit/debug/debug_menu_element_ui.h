#pragma once
// Button views of the debug menu: a label that shows an element's user string
// and a tap handler (OnActionSelected, called by the view template's button).
// Views are never destroyed: their free list takes them back when hidden.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/debug/debug_menu_element.h"

namespace Orvane::DebugMenu {

class DebugMenuColumn;
class IDebugMenuUIElementList;
using DebugMenuElements::DebugMenuElement;

class DebugMenuElementUI : public platform::Component {
public:
    virtual IDebugMenuUIElementList& GetUIList() = 0;
    virtual void Show(DebugMenuColumn& column, const std::shared_ptr<DebugMenuElement>& element);
    virtual void Hide();
    virtual void OnElementSelected(bool selected);
    virtual void OnHierarchySelected(bool selected);
    virtual void UpdateSelectionColor();

    // The tap: opens a branch (marking this view) or runs the entry.
    void OnActionSelected();
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    const std::shared_ptr<DebugMenuElement>& CurrentElement() const { return _currentElement; }
    DebugMenuColumn* CurrentColumn() const { return _currentColumn.GetOrNull(); }
    bool Selected() const { return _selected; }
    bool InSelectionHierarchy() const { return _inSelectionHierarchy; }
    platform::Text* Label() const { return _label.GetOrNull(); }
    // How many times the label's text was written (the refresh writes only on change).
    int LabelWrites() const { return _labelWrites; }

protected:
    void UpdateLabelWithUserText();

    platform::Ref<DebugMenuColumn> _currentColumn;
    std::shared_ptr<DebugMenuElement> _currentElement;
    bool _selected = false;
    bool _inSelectionHierarchy = false;
    platform::Ref<platform::Text> _label;
    int _labelWrites = 0;
};

class DebugMenuActionUI : public DebugMenuElementUI {
public:
    IDebugMenuUIElementList& GetUIList() override;
    // The marker shows the pressed view; the colours stay as they are.
    void OnElementSelected(bool selected) override;
    void UpdateSelectionColor() override;
    void VisitFields(platform::FieldVisitor& v) override;
    platform::Image* Background() const { return _background.GetOrNull(); }

private:
    platform::Ref<platform::Image> _background;
    platform::Ref<platform::GameObject> _selectionMarker;
};

class DebugMenuWatcherUI : public DebugMenuElementUI {
public:
    IDebugMenuUIElementList& GetUIList() override;
};

}  // namespace Orvane::DebugMenu
