/*
 * Draws the map page from the saved progress and turns a tap on a node into a level load. Open
 * runs Refresh once and then fades the page in; nothing is redrawn while it stays open. Refresh
 * and Play both derive the marked node from Frontier through LevelNumbers::Slot, so the node shown
 * as next is the one that goes back to the highest level. IsReached decides both how a node looks
 * and whether Play accepts it.
 */
#include "game/progress/level_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/level_flow/level_controller.h"
#include "game/level_flow/save_manager.h"
#include "game/progress/level_numbers.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_tweens.h"

using platform::GameObject;
using platform::Transform;

namespace {

constexpr float kViewHeightBeforeLayout = 1500.0f;  // the page's height at the reference size

// Accepts null because Find gives none for a node built without that child.
void SetActive(Transform* t, bool active) {
    if (t) t->GetGameObject().SetActive(active);
}

}  // namespace

int LevelMap::LevelCount() const {
    const LevelController* levels = LevelController::Instance.GetOrNull();
    return levels ? static_cast<int>(levels->_levelsScenes.size()) : 0;
}

int LevelMap::Frontier() const {
    const LevelController* levels = LevelController::Instance.GetOrNull();
    // A negative stored maximum counts as 0, so the first level is open from the start.
    return levels ? std::max(levels->_maxLevel, 0) : 0;
}

// Once the frontier reaches the level count, the whole list has been played through and every
// entry is open. With 60 levels, frontier 12 opens slots 0 to 12, while frontier 62 opens all of
// them although its own slot is only 2.
bool LevelMap::IsReached(int slot) const { return slot >= 0 && (slot <= Frontier() || Frontier() >= LevelCount()); }

void LevelMap::Open() {
    if (!_page) return;
    // Refreshing before activation means the page appears with its colours, locks and scroll
    // position already set.
    Refresh();
    _page->SetActive(true);
    if (auto* group = _page->GetComponent<platform::CanvasGroup>()) {
        group->SetAlpha(0.0f);
        platform::DoFade(*group, 1.0f, kFadeDuration).SetRealTime();
    }
}

void LevelMap::Close() {
    if (_page) _page->SetActive(false);
}

void LevelMap::Play(int index) {
    LevelController* levels = LevelController::Instance.GetOrNull();
    const int count = LevelCount();
    // Checked again here although locked buttons are not interactable, since Play can also be
    // called as a scene operation.
    if (!levels || !IsReached(index) || index >= count) {
        platform::Log::Info("LevelMap: level " + std::to_string(index) + " is locked; not played");
        return;
    }
    const int frontier = Frontier();
    // With 60 levels and frontier 125, the marked node is 5 and loads index 125, keeping the
    // player in round 3; node 7 loads plain index 7.
    const int target = index == LevelNumbers::Slot(frontier, count) ? frontier : index;
    levels->LoadLevel(target, true);
    if (!levels->IsLoading()) return;  // refused (a load is on its way): the map stays
    platform::EventStream::Emit("level_map", {{"play", target}});
    Close();
}

void LevelMap::Refresh() {
    platform::ScrollRect* scroll = _scroll.GetOrNull();
    platform::RectTransform* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    const int count = LevelCount();
    const int marked = LevelNumbers::Slot(Frontier(), count);
    // The nodes are the content's buttons, in level order (the path between them is not one).
    std::vector<Transform*> nodes;
    for (Transform* child : content->GetTransform().Children())
        if (child->GetGameObject().GetComponent<platform::Button>()) nodes.push_back(child);
    if (static_cast<int>(nodes.size()) < count && !_warnedNodes) {
        platform::Log::Warning("LevelMap: " + std::to_string(nodes.size()) + " nodes for " + std::to_string(count) +
                               " levels; the last levels are not on the map");
        // The flag limits the warning to one per component, however often the map is opened.
        _warnedNodes = true;
    }
    int reached = 0;
    float markedY = 0.0f;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int slot = static_cast<int>(i);
        Transform& node = *nodes[i];
        // Nodes beyond the list are hidden and skipped; they are switched on again if a later
        // refresh finds enough levels.
        node.GetGameObject().SetActive(slot < count);
        if (slot >= count) continue;
        const bool open = IsReached(slot);
        const bool next = slot == marked;
        reached += open ? 1 : 0;
        if (auto* image = node.GetGameObject().GetComponent<platform::Image>())
            image->SetColor(next ? _nextColor : open ? _reachedColor : _lockedColor);
        if (auto* button = node.GetGameObject().GetComponent<platform::Button>()) button->SetInteractable(open);
        // The scale is written for unmarked nodes too, so a node marked on an earlier opening
        // shrinks back.
        node.SetLocalScale(glm::vec3(next ? kMarkedScale : 1.0f));
        SetActive(node.Find("Number"), open);
        SetActive(node.Find("Lock"), !open);
        SetActive(node.Find("Marker"), next);
        Transform* stars = node.Find("Stars");
        SetActive(stars, open);
        if (stars && open) {
            // Stars are saved per list entry, not per round, so the slot is the key. With 2
            // earned, children 0 and 1 get the earned colour.
            const int earned = SaveManager::LoadStars(slot);
            for (size_t k = 0; k < stars->ChildCount(); ++k)
                if (auto* star = stars->Child(k)->GetGameObject().GetComponent<platform::Image>())
                    star->SetColor(static_cast<int>(k) < earned ? _earnedColor : _missingColor);
        }
        if (next)
            if (auto* rect = node.GetGameObject().GetComponent<platform::RectTransform>()) markedY = rect->AnchoredPosition().y;
    }
    // The marked node is drawn larger, over the path's dots on either side of it.
    if (Transform* path = content->GetTransform().Find("Map Path"))
        for (size_t k = 0; k < path->ChildCount(); ++k)
            SetActive(path->Child(k), static_cast<int>(k) != marked - 1 && static_cast<int>(k) != marked);
    // The marked level in the middle of the view.
    const auto* view = scroll->GetGameObject().GetComponent<platform::RectTransform>();
    // A page that was never laid out can still report no height, as Refresh runs before it is
    // activated.
    const float viewHeight = view && view->Rect().Size().y > 0.0f ? view->Rect().Size().y : kViewHeightBeforeLayout;
    // Node positions run downwards as negative y: a node at -2000 in a view 1500 high gives 2000 -
    // 750 = 1250, which puts it at mid-height.
    scroll->SetOffset(-markedY - viewHeight * 0.5f);
    platform::EventStream::Emit("level_map", {{"open", true}, {"reached", reached}, {"next", marked}});
}

void LevelMap::VisitFields(platform::FieldVisitor& v) {
    v("_page", _page);
    v("_scroll", _scroll);
    v("_reachedColor", _reachedColor);
    v("_nextColor", _nextColor);
    v("_lockedColor", _lockedColor);
    v("_earnedColor", _earnedColor);
    v("_missingColor", _missingColor);
}

void LevelMap::DumpState(nlohmann::json& out) const {
    out["frontier"] = Frontier();
    out["open"] = _page && _page->ActiveSelf();
}
