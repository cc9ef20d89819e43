/*
 * Turns finger movement into vertical scrolling and lets the content glide after release. Enabled
 * views register in one shared list, which TrackFingers walks so that each can claim a finger,
 * follow it and measure its speed; Update spends that speed once no finger holds the view. The
 * scroll position has no copy here: it is the content's anchored y, and dragging and gliding both
 * change it through Move, which clamps it.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/time/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_layout.h"

namespace platform {

namespace {

// A drag starts well before a tap would end: a quarter of the tap's travel.
constexpr float kDragStartFraction = 0.25f;
constexpr float kStopSpeed = 1.0f;  // canvas units per second

std::vector<ScrollRect*>& List() {
    static std::vector<ScrollRect*> list;
    return list;
}

bool IsUnder(const GameObject* hit, const GameObject& root) {
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent())
        if (&t->GetGameObject() == &root) return true;
    return false;
}

}  // namespace

// The list holds raw pointers, so a destroyed view must not stay in it.
ScrollRect::~ScrollRect() { std::erase(List(), this); }

void ScrollRect::OnEnable() {
    // A view listed twice would be tracked twice a frame and scroll double the finger's movement.
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
}

void ScrollRect::OnDisable() {
    std::erase(List(), this);
    _held = _dragging = false;
    _velocity = 0.0f;
}

float ScrollRect::MaxOffset() const {
    const auto* view = GetGameObject().GetComponent<RectTransform>();
    if (!view || !_content) return 0.0f;
    return std::max(0.0f, _content->Rect().Size().y - view->Rect().Size().y);
}

float ScrollRect::Clamp(float offset) const {
    // Before the first layout the sizes are unknown: only the top is a bound.
    const bool laidOut = _content && _content->Rect().Size().y > 0.0f;
    // Without a layout the upper bound is the offset itself, so 300 stays 300 while -20 becomes 0.
    return std::clamp(offset, 0.0f, laidOut ? MaxOffset() : std::max(offset, 0.0f));
}

void ScrollRect::SetOffset(float offset) {
    _velocity = 0.0f;
    Move(offset);
}

void ScrollRect::Move(float offset) {
    if (!_content) return;
    const float y = Clamp(offset);
    if (y != Offset()) _content->SetAnchoredPosition({_content->AnchoredPosition().x, y});
}

float ScrollRect::PixelsPerUnit() const {
    const auto* view = GetGameObject().GetComponent<RectTransform>();
    const float scale = view ? view->ToScreen().scale.y : 1.0f;
    // Track divides by this, so a zero scale must not get through.
    return scale > 0.0f ? scale : 1.0f;
}

void ScrollRect::TrackFingers(const UiFrame* frame) {
    for (size_t i = 0; i < List().size(); ++i) List()[i]->Track(frame);
}

void ScrollRect::Track(const UiFrame* frame) {
    if (!_content) return;
    const Finger* holding = nullptr;
    for (const Finger& f : Input::Fingers()) {
        if (_held && f.PointerId() == _pointer) holding = &f;
        if (!_held && frame && f.Pressed() &&
            IsUnder(UiEvents::Hit(*frame, f.StartScreenPosition()), GetGameObject())) {
            _held = true;
            _dragging = false;
            _pointer = f.PointerId();
            _velocity = 0.0f;
            holding = &f;
        }
    }
    if (!_held) return;
    if (!holding) {  // gone without a release (input reset)
        _held = _dragging = false;
        return;
    }
    float pixels = holding->ScreenDelta().y;
    if (!_dragging && holding->MaxTravel() >= Input::TapMaxTravelPixels() * kDragStartFraction) {
        // From here the finger scrolls: the button it went down on gets no click.
        _dragging = true;
        UiEvents::CancelPress(_pointer);
        // The whole travel since the press replaces this frame's delta, so the content catches up
        // with the finger instead of lagging by the start threshold.
        pixels = holding->ScreenPosition().y - holding->StartScreenPosition().y;
    }
    if (_dragging) {
        const float units = pixels / PixelsPerUnit();
        Move(Offset() + units);
        const double dt = Time::UnscaledDelta();
        // Smooths out uneven frames, leaning on the newest: from rest, 30 units in 0.02 s is 1500
        // per second, giving 1200. A zero time step keeps the old speed.
        if (dt > 0.0) _velocity = 0.2f * _velocity + 0.8f * static_cast<float>(units / dt);
    }
    if (holding->Released()) {
        _held = _dragging = false;
        if (!_inertia) _velocity = 0.0f;
    }
}

void ScrollRect::Update() {
    if (_held || _velocity == 0.0f || !_content) return;
    const float dt = static_cast<float>(Time::UnscaledDelta());
    const float before = Offset();
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: at 0.135,
    // a speed of 1000 is 135 after one second.
    const float velocity = _velocity * std::pow(_decelerationRate, dt);
    Move(before + _velocity * dt);
    // Against a bound, or slow enough to stop.
    _velocity = (Offset() == before + _velocity * dt && std::abs(velocity) >= kStopSpeed) ? velocity : 0.0f;
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    v("_content", _content);
    v("_inertia", _inertia);
    v("_decelerationRate", _decelerationRate);
}

void ScrollRect::DumpState(nlohmann::json& out) const {
    out["offset"] = Offset();
    out["dragging"] = _dragging;
}

}  // namespace platform
