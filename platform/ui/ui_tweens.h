#pragma once
// Tweens of interface properties. Each ends silently when its target is
// destroyed and can be stopped with TweenSystem::KillTarget(&component).
//   DoFade(group, 1.0f, 0.5f).SetDelay(1.5f).OnStart([&] { group.SetInteractable(true); });
#include <glm/vec2.hpp>

#include "platform/core/color.h"
#include "platform/tween/tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Transform;

Tween DoFade(CanvasGroup& group, float to, float duration);        // group opacity
Tween DoFade(Graphic& graphic, float to, float duration);          // colour alpha
Tween DoColor(Graphic& graphic, const Color& to, float duration);
Tween DoFillAmount(Image& image, float to, float duration);
Tween DoAnchorMin(RectTransform& rect, glm::vec2 to, float duration, bool snapping = false);
Tween DoAnchorMax(RectTransform& rect, glm::vec2 to, float duration, bool snapping = false);
Tween DoSizeDelta(RectTransform& rect, glm::vec2 to, float duration, bool snapping = false);
Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, float duration, bool snapping = false);
Tween DoScale(Transform& transform, float to, float duration);     // uniform local scale

}  // namespace platform
