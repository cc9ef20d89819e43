/*
 * Binds pooled button views to menu entries, runs an entry when its view is tapped, and reports
 * the tap on the event stream. Show attaches a view to a column and an entry; Hide gives it back
 * to the list named by GetUIList and detaches it. The held entry doubles as the in-use mark: while
 * it is null, Hide, taps and label updates do nothing. Label text is pulled from the entry, on
 * Show and then every frame for entries that ask for it.
 */
#include "toolkit/debug/debug_menu_element_ui.h"

#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"
#include "toolkit/debug/debug_menu.h"
#include "toolkit/debug/debug_menu_ui.h"

namespace Orvane::DebugMenu {
namespace {

const platform::Color kMarked{1, 0, 0, 1};
const platform::Color kPlain{1, 1, 1, 1};

// What a tap did, for the events stream.
const char* TapAction(const DebugMenuElement& element) {
    using namespace DebugMenuElements;
    // An action that takes a parameter does not derive from the plain action type, so it falls
    // through to "selected", as watchers do.
    if (dynamic_cast<const DebugMenuToggleElement*>(&element)) return "toggled";
    if (dynamic_cast<const DebugMenuActionElement*>(&element) || dynamic_cast<const DebugMenuParameterElement*>(&element))
        return "invoked";
    return "selected";
}

}  // namespace

void DebugMenuElementUI::VisitFields(platform::FieldVisitor& v) { v("_label", _label); }

void DebugMenuElementUI::Show(DebugMenuColumn& column, const std::shared_ptr<DebugMenuElement>& element) {
    if (auto* parent = column.ElementParent()) GetTransform().SetParent(&parent->GetTransform(), false);
    column.RegisterElementUI(this);
    _currentColumn = &column;
    _currentElement = element;
    // Named after its entry, so scripted presses find it: "/Game/Restart", "/Time/Scale=x2".
    std::string name = element ? element->AbsolutePath() : "DebugMenuView";
    // The cast of a null entry yields null, so the name is read only when an entry exists.
    if (dynamic_cast<DebugMenuElements::DebugMenuParameterElement*>(element.get())) name += "=" + element->ElementName();
    GetGameObject().SetName(std::move(name));
    GetGameObject().SetActive(true);
    UpdateLabelWithUserText();
}

void DebugMenuElementUI::Hide() {
    // A free view is hidden already; giving it back twice would hand it out twice.
    if (!_currentElement) return;
    GetUIList().FreeElementUI(this);
    // DebugMenuColumn::Empty loops until its list is empty and relies on this removal; it drops
    // the reference itself when the view now belongs to another column.
    if (auto* column = _currentColumn.GetOrNull()) column->UnregisterElementUI(this);
    _currentElement.reset();
    GetGameObject().SetActive(false);
    // Show does not reset the marks, so they are cleared here or the next entry would inherit
    // them.
    OnElementSelected(false);
    OnHierarchySelected(false);
}

void DebugMenuElementUI::OnElementSelected(bool selected) {
    _selected = selected;
    UpdateSelectionColor();
}

void DebugMenuElementUI::OnHierarchySelected(bool selected) {
    _inSelectionHierarchy = selected;
    UpdateSelectionColor();
}

void DebugMenuElementUI::UpdateSelectionColor() {
    // Either mark is enough for red: clearing one while the other is set leaves the label red.
    if (auto* label = _label.GetOrNull()) label->SetColor(_selected || _inSelectionHierarchy ? kMarked : kPlain);
}

void DebugMenuElementUI::OnActionSelected() {
    std::shared_ptr<DebugMenuElement> element = _currentElement;  // the tap may hide this view
    if (!element) return;
    if (!element->IsLeaf()) OnHierarchySelected(true);
    const std::string path = element->AbsolutePath();
    nlohmann::json fields = {{"path", path}, {"action", TapAction(*element)}};
    if (dynamic_cast<DebugMenuElements::DebugMenuParameterElement*>(element.get()))
        fields["parameter"] = element->ElementName();
    // The entry's owner went since the menu last swept: call nothing, say so,
    // and take the entry (and any branch it empties) out of the menu.
    const DebugObject& owner = element->AttachedObject();
    // Only leaves are checked, so a branch still opens after its owner is gone. An entry whose
    // attached object is not present skips the check and runs.
    if (element->IsLeaf() && owner.IsPresent() && !owner.IsAlive()) {
        platform::Log::Warning("DebugMenu " + path + ": its owner was destroyed; the entry does nothing and leaves");
        fields["action"] = "owner_destroyed";
        platform::EventStream::Emit("debug_menu", std::move(fields));
        if (auto* menu = DebugMenu::Instance()) {
            menu->CheckMenuForDestroyedObject();
            menu->RefreshCurrentUI(true);
        }
        return;
    }
    element->OnElementSelectedSafe();
    platform::EventStream::Emit("debug_menu", std::move(fields));
}

void DebugMenuElementUI::Update() {
    if (_currentElement && _currentElement->RequireFrequentUIUpdate()) UpdateLabelWithUserText();
}

void DebugMenuElementUI::UpdateLabelWithUserText() {
    auto* label = _label.GetOrNull();
    if (!label || !_currentElement) return;
    std::string text = _currentElement->GetUserStringSafe();
    // Compared with the label itself: a watcher giving "60", "60", "61" over three frames writes
    // at most twice.
    if (text == label->GetText()) return;
    label->SetText(std::move(text));
    ++_labelWrites;
}

IDebugMenuUIElementList& DebugMenuActionUI::GetUIList() { return DebugMenuUI::Instance()->Actions(); }

void DebugMenuActionUI::VisitFields(platform::FieldVisitor& v) {
    DebugMenuElementUI::VisitFields(v);
    v("_background", _background);
    v("_selectionMarker", _selectionMarker);
}

void DebugMenuActionUI::OnElementSelected(bool selected) {
    // Does not store the flag, so the background below turns red only through the hierarchy mark.
    if (auto* marker = _selectionMarker.GetOrNull()) marker->SetActive(selected);
}

void DebugMenuActionUI::UpdateSelectionColor() {
    if (auto* background = _background.GetOrNull())
        background->SetColor(_selected || _inSelectionHierarchy ? kMarked : kPlain);
}

IDebugMenuUIElementList& DebugMenuWatcherUI::GetUIList() { return DebugMenuUI::Instance()->Watchers(); }

}  // namespace Orvane::DebugMenu
