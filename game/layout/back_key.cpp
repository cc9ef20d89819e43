/*
 * Panels join a shared list while enabled, and the first to update after a back key press closes
 * the topmost one on behalf of them all.
 */
#include "game/layout/back_key.h"

#include <algorithm>

#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"

using namespace platform;

namespace {
// Sibling indices from the root down: a later path is drawn later.
std::vector<int> DrawPath(const Transform& t) {
    std::vector<int> path;
    for (const Transform* at = &t; at; at = at->Parent()) path.push_back(at->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

bool BackKey::Pressed() { return Input::GetKeyDown("Escape") || Input::GetKeyDown("AC Back"); }

BackKey* BackKey::Top() {
    BackKey* top = nullptr;
    std::vector<int> topPath;
    for (BackKey* panel : s_up) {
        std::vector<int> path = DrawPath(panel->GetTransform());
        // Paths compare element by element: 0,2 beats 0,1,5, and a child at 0,2,1 beats its parent
        // at 0,2, as a longer path wins over its own prefix.
        if (!top || path > topPath) {
            top = panel;
            topPath = std::move(path);
        }
    }
    return top;
}

void BackKey::OnEnable() { s_up.push_back(this); }

void BackKey::OnDisable() { s_up.erase(std::remove(s_up.begin(), s_up.end(), this), s_up.end()); }

void BackKey::Update() {
    // Every open panel sees the key; the first to look decides for all of them.
    if (!Pressed() || s_handledFrame == Time::FrameCount()) return;
    // The frame is marked before closing, because the panel underneath may update later in the
    // same frame with the key still down, and would then close too.
    s_handledFrame = Time::FrameCount();
    if (BackKey* top = Top()) top->Close();
}

void BackKey::Close() {
    EventStream::Emit("back_key", {{"object", GetGameObject().HierarchyPath()}});
    if (Button* button = _button.GetOrNull()) button->Click();
    else GetGameObject().SetActive(false);
}

void BackKey::VisitFields(FieldVisitor& v) { v("_button", _button); }
