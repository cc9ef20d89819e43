/*
 * Builds tweens that read a component's current value through its getter and write each step back
 * through its setter. Every function here ends in Bind, which attaches the liveness test and the
 * kill key; the four RectTransform ones reach it through Vec2Tween. The getters and setters hold
 * plain pointers, so the liveness test is what guards them once the component is gone.
 */
#include "platform/ui/ui_tweens.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// Binds a tween's liveness and kill key to a component.
template <class T>
Tween Bind(Tween t, T& target) {
    // The Ref is copied into the lambda, so the test outlives this call. It takes no part in
    // keeping the target alive.
    Ref<T> ref(&target);
    return t.SetAlive([ref] { return bool(ref); }).SetTarget(&target);
}

// `get` and `set` are member pointers of one property, so a new vec2 property needs only its
// accessor pair. Both must name the same property, or the tween would start from one value and
// write another.
template <class T>
Tween Vec2Tween(T& target, glm::vec2 (T::*get)() const, void (T::*set)(glm::vec2), glm::vec2 to, float duration,
                bool snapping) {
    // The lambdas capture this pointer by value; capturing `target` itself by value would mean
    // copying the component and animating the copy.
    T* p = &target;
    return Bind(TweenSystem::ToVec2([p, get] { return (p->*get)(); }, [p, set](glm::vec2 v) { (p->*set)(v); }, to,
                                    duration),
                target)
        .SetSnapping(snapping);
}
}  // namespace

Tween DoFade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return Bind(TweenSystem::ToFloat([g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration), group);
}

Tween DoFade(Graphic& graphic, float to, float duration) {
    Graphic* g = &graphic;
    return Bind(TweenSystem::ToFloat([g] { return g->GetColor().a; }, [g](float a) { g->SetAlpha(a); }, to, duration),
                graphic);
}

Tween DoColor(Graphic& graphic, const Color& to, float duration) {
    Graphic* g = &graphic;
    // All four channels are tweened, alpha included, so a DoFade running on the same graphic
    // writes alpha too.
    return Bind(TweenSystem::ToVec4([g] { return g->GetColor().ToVec4(); },
                                    [g](glm::vec4 c) { g->SetColor(Color(c.r, c.g, c.b, c.a)); }, to.ToVec4(), duration),
                graphic);
}

Tween DoFillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Bind(TweenSystem::ToFloat([i] { return i->FillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to, duration),
                image);
}

Tween DoAnchorMin(RectTransform& r, glm::vec2 to, float d, bool snap) {
    return Vec2Tween(r, &RectTransform::AnchorMin, &RectTransform::SetAnchorMin, to, d, snap);
}

Tween DoAnchorMax(RectTransform& r, glm::vec2 to, float d, bool snap) {
    return Vec2Tween(r, &RectTransform::AnchorMax, &RectTransform::SetAnchorMax, to, d, snap);
}

Tween DoSizeDelta(RectTransform& r, glm::vec2 to, float d, bool snap) {
    return Vec2Tween(r, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta, to, d, snap);
}

Tween DoAnchorPos(RectTransform& r, glm::vec2 to, float d, bool snap) {
    return Vec2Tween(r, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition, to, d, snap);
}

Tween DoScale(Transform& transform, float to, float duration) {
    Transform* t = &transform;
    // One number fills all three axes: `to` = 2 gives (2, 2, 2), so a scale that starts at (1, 3,
    // 1) ends uniform.
    return Bind(TweenSystem::ToVec3([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); },
                                    glm::vec3(to), duration),
                transform);
}

}  // namespace platform
