#pragma once
// UIExtensions: colour and group setters for interface elements.
//
//   UIExtensions::SetAlpha(image, 0.5f);              // half transparent, same colour
//   UIExtensions::SetState(group, false, true);       // inert, still swallows touches
#include "platform/core/color.h"

namespace platform {
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
}  // namespace platform

namespace Orvane::Core::UIExtensions {

// Keeps red, green and blue; sets the alpha.
void SetAlpha(platform::Graphic& graphic, float value);
// Takes red, green and blue from `col`; keeps the current alpha.
void SetColorButKeepCurrentAlpha(platform::Graphic& graphic, const platform::Color& col);
void SetState(platform::CanvasGroup& group, bool interactions, bool blockRaycasts);
// The object's rectangle transform when it has one of exactly that type, else null.
platform::RectTransform* ToRectTransform(const platform::Transform& transform);

}  // namespace Orvane::Core::UIExtensions
