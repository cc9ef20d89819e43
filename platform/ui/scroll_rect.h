#pragma once
// ScrollRect: a vertical scroll view. A finger that goes down over the view
// (the view's own image or anything under it) drags its content up and down;
// once it has travelled Input::TapMaxTravelPixels() the drag takes the finger,
// so the button it went down on is released without a click. Let go, the
// content glides on and slows down. The content is kept within its bounds:
// offset 0 shows its top, the largest offset its bottom.
//   {"type": "ScrollRect", "_content": 12}      content anchored at the view's top
// Scene fields: _content (the moving rectangle), _inertia (default true),
// _decelerationRate (speed left after one second of gliding, default 0.135).
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/rect_transform.h"

namespace platform {

struct UiFrame;

class ScrollRect : public Component {
public:
    // How far the content is scrolled down, canvas units (0: its top in view).
    float Offset() const { return _content ? _content->AnchoredPosition().y : 0.0f; }
    // Scrolls to `offset`, kept within the bounds; stops any glide.
    void SetOffset(float offset);
    // The largest offset: content height beyond the view's (0 when it fits).
    float MaxOffset() const;
    bool IsDragging() const { return _dragging; }
    RectTransform* Content() const { return _content.GetOrNull(); }

    // Called by the event system each frame, between presses and releases:
    // drags scroll views with this frame's finger movement. `frame` (the
    // laid-out interface) is given on frames with presses, null otherwise.
    static void TrackFingers(const UiFrame* frame);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    ~ScrollRect() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    void Track(const UiFrame* frame);
    void Move(float offset);  // within the bounds, glide kept
    float Clamp(float offset) const;
    float PixelsPerUnit() const;

    Ref<RectTransform> _content;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    long long _pointer = 0;   // the finger that holds the view
    bool _held = false;
    bool _dragging = false;
    float _velocity = 0.0f;   // canvas units per second while gliding
};

}  // namespace platform
