#pragma once
// TransformExtensions: set or shift one component of a transform's position.
// `local` picks the position relative to the parent (true) or the world one.
//
//   TransformExtensions::SetY(tr, 0.0f, false);   // onto the ground, world space
//   TransformExtensions::AddX(tr, 1.5f, true);
#include <glm/vec2.hpp>

namespace platform {
class Camera;
class RectTransform;
class Transform;
}  // namespace platform

namespace Orvane::Core::TransformExtensions {

void SetX(platform::Transform& tr, float x, bool local);
void SetY(platform::Transform& tr, float y, bool local);
void SetZ(platform::Transform& tr, float z, bool local);
void AddX(platform::Transform& tr, float x, bool local);
void AddY(platform::Transform& tr, float y, bool local);
void AddZ(platform::Transform& tr, float z, bool local);

// Where an interface element sits in the local space of the nearest canvas
// above it (canvas units from the canvas's pivot); (10000000, 10000000) when
// it is not laid out on a canvas. Canvases here are screen space, so the
// element's screen point needs no camera: `camera` is accepted and unused.
glm::vec2 GetScreenPosition(const platform::RectTransform& rectTransform, const platform::Camera* camera = nullptr);

}  // namespace Orvane::Core::TransformExtensions
