/*
 * Edits single position components and converts an interface element's pivot into canvas space.
 * The six setters pass a small lambda to ChangePosition, which does the reading and writing.
 */
#include "toolkit/core/utils/transform_extensions.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Orvane::Core::TransformExtensions {

namespace {
template <class Change>
void ChangePosition(platform::Transform& tr, bool local, Change change) {
    // The position is a copy, so it has to be written back, and in the space it was read from;
    // mixing the two would move a parented object.
    glm::vec3 p = local ? tr.LocalPosition() : tr.Position();
    change(p);
    if (local) tr.SetLocalPosition(p);
    else tr.SetPosition(p);
}
}  // namespace

void SetX(platform::Transform& tr, float x, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.x = x; }); }
void SetY(platform::Transform& tr, float y, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.y = y; }); }
void SetZ(platform::Transform& tr, float z, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.z = z; }); }
void AddX(platform::Transform& tr, float x, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.x += x; }); }
void AddY(platform::Transform& tr, float y, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.y += y; }); }
void AddZ(platform::Transform& tr, float z, bool local) { ChangePosition(tr, local, [&](glm::vec3& p) { p.z += z; }); }

glm::vec2 GetScreenPosition(const platform::RectTransform& rectTransform, const platform::Camera*) {
    // Returned by every failing path, so callers can compare against this one value.
    constexpr glm::vec2 kFailed{10000000.0f, 10000000.0f};
    if (!rectTransform.GetCanvas()) return kFailed;  // never laid out
    const auto* canvas = rectTransform.GetGameObject().GetComponentInParent<platform::Canvas>();
    const auto* canvasRect = canvas ? canvas->GetGameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!canvasRect) return kFailed;
    const platform::UiRect& screen = rectTransform.ScreenRect();
    // The pivot is a fraction of the size: min (100, 50), size (200, 100) and pivot (0.5, 0.5)
    // give (200, 100).
    const glm::vec2 screenPoint = screen.min + rectTransform.Pivot() * screen.Size();
    glm::vec2 local;
    // `local` is used only when the conversion reports success.
    return canvasRect->ScreenToLocalPoint(screenPoint, local) ? local : kFailed;
}

}  // namespace Orvane::Core::TransformExtensions
