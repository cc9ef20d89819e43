/*
 * Turns finger presses and releases into pointer calls on buttons and fields. Each pass lays the
 * interface out once, handles presses, lets scroll views claim drags, then handles releases.
 * Between frames, a map from pointer id to the pressed selectable links a release to its press.
 * Enabled event systems register themselves in a list, and without an active one no press or
 * release is routed.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

struct PressState {
    std::map<long long, Ref<Selectable>> pressed;  // by pointer id
    bool warned = false;
};

PressState& P() {
    static PressState state;
    return state;
}

// One enabled graphic with its raycast flag on is enough. The test uses the element's rectangle
// alone, so transparent parts of an image count as hit.
bool IsInputTarget(const UiElement& e, glm::vec2 p) {
    if (!e.screenRect.Contains(p)) return false;
    bool target = false;
    for (auto& c : e.object->Components()) {
        const Graphic* g = ComponentCast<Graphic>(c.get());
        if (g && !c->IsDestroying() && g->Enabled() && g->RaycastTarget()) target = true;
    }
    return target && GroupsBlockRaycasts(*e.object);
}

GameObject* Hit(const UiFrame& frame, glm::vec2 p) {
    // Walks backwards because later elements lie on top.
    for (auto it = frame.elements.rbegin(); it != frame.elements.rend(); ++it) {
        if (IsInputTarget(*it, p)) return it->object;
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::Current() {
    for (EventSystem* s : Systems()) {
        if (s->IsActiveAndEnabled()) return s;
    }
    return nullptr;
}

// Also removes itself here, so the list cannot keep a pointer to a destroyed system; erasing an
// absent entry does nothing.
EventSystem::~EventSystem() { std::erase(Systems(), this); }

void EventSystem::OnEnable() {
    if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
}

void EventSystem::OnDisable() { std::erase(Systems(), this); }

Selectable* UiEvents::HandlerFor(GameObject* hit) {
    for (Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->GetGameObject().Components()) {
            Selectable* s = ComponentCast<Selectable>(c.get());
            // A disabled selectable is passed over and the search goes on upwards, but one that is
            // merely not interactable is returned. Process then ignores the press instead of
            // handing it to a parent.
            if (s && !c->IsDestroying() && s->IsActiveAndEnabled()) return s;
        }
    }
    return nullptr;
}

// Runs a layout on every call; with a frame at hand, Hit avoids that.
GameObject* UiEvents::Raycast(glm::vec2 screen) { return Hit(UiLayout::Run(UiSystem::ScreenSize()), screen); }

GameObject* UiEvents::Hit(const UiFrame& frame, glm::vec2 screen) { return platform::Hit(frame, screen); }

void UiEvents::CancelPress(long long pointerId) {
    auto it = P().pressed.find(pointerId);
    if (it == P().pressed.end()) return;
    Selectable* pressed = it->second.GetOrNull();
    // Once the entry is gone, the release loop in Process skips this pointer, so no click follows.
    P().pressed.erase(it);
    if (pressed) pressed->OnPointerUp({});
}

void UiEvents::Process() {
    const auto& fingers = Input::Fingers();
    bool any = std::any_of(fingers.begin(), fingers.end(), [](const Finger& f) { return f.Pressed() || f.Released(); });
    if (!any) {
        ScrollRect::TrackFingers(nullptr);  // drags go on between presses and releases
        return;
    }
    if (!EventSystem::Current()) {
        if (!P().warned && !UiLayout::RootCanvases().empty()) {
            Log::Warning("No EventSystem in the loaded scenes: presses do not reach the interface");
            P().warned = true;
        }
        return;
    }
    UiFrame frame = UiLayout::Run(UiSystem::ScreenSize());
    for (const Finger& f : fingers) {
        // A finger already claimed this frame belongs to an overlay above the interface (an ad).
        if (f.Pressed() && f.StartedOverInterface()) continue;
        if (f.Pressed()) {
            GameObject* hit = Hit(frame, f.StartScreenPosition());
            if (hit) Input::MarkStartedOverInterface(f.Index());
            Selectable* handler = HandlerFor(hit);
            InputField* focused = InputField::Focused();
            // A press on empty space has a null handler, so it also takes the focus from the
            // current field.
            if (focused && focused != handler) focused->DeactivateInputField();
            if (handler && handler->IsInteractable()) {
                handler->OnPointerDown({f.StartScreenPosition(), f.Index()});
                P().pressed[f.PointerId()] = handler;
            }
        }
    }
    // Scroll views take the fingers that drag them before any release clicks.
    ScrollRect::TrackFingers(&frame);
    // A second loop lets a finger that pressed and released within one frame still click, since
    // its press is already recorded.
    for (const Finger& f : fingers) {
        PointerEvent e{f.ScreenPosition(), f.Index()};
        if (f.Released()) {
            auto it = P().pressed.find(f.PointerId());
            if (it == P().pressed.end()) continue;
            Selectable* pressed = it->second.GetOrNull();
            P().pressed.erase(it);
            if (!pressed) continue;
            // The release goes to the pressed selectable wherever the finger ends up. Press A,
            // slide to B and let go: A gets the release, and neither gets a click.
            pressed->OnPointerUp(e);
            // A click needs the release over the same button or field as the press.
            if (HandlerFor(Hit(frame, f.ScreenPosition())) == pressed) pressed->OnPointerClick(e);
        }
    }
}

// Forgets held presses without notifying them, and lets the missing-system warning be logged
// again.
void UiEvents::Reset() { P() = PressState{}; }

}  // namespace platform
