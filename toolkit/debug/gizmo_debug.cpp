/*
 * Runs the life of a timed debug shape: construction may place a mesh copy, Update advances the
 * clock and fades that copy, and DrawGizmo sets the colour and calls the subclass's Draw. Both
 * ways of showing share _baseColor and FadeAlpha, with the fade limits read from the DebugGizmos
 * service. haveBeenShown keeps a short-lived shape alive until it has been drawn once.
 */
#include "toolkit/debug/gizmo_debug.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "toolkit/debug/debug_gizmos.h"
#include "toolkit/debug/gizmo_drawing.h"
#include "toolkit/debug/template_copy.h"

namespace Orvane::DebugGizmos {
namespace {

// Fade factor over the last `fadeDuration` seconds; a zero fade drops straight to nothing.
float FadeAlpha(float remaining, float fadeDuration) {
    if (fadeDuration <= 0) return remaining > 0 ? 1.0f : 0.0f;
    // With 0.5 s left of a 2 s fade this gives 0.25; earlier than the fade it stays at 1.
    return std::clamp(remaining / fadeDuration, 0.0f, 1.0f);
}

// The material's own gizmo properties: colour, and the fade factor (0 to 1).
void ApplyGizmoColor(platform::Material& material, const glm::vec4& color, float alpha) {
    material.SetColor("_GizmoColor", color);
    material.SetFloat("_GizmoAlpha", alpha);
}

}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float length = glm::length(forward);
    // Written as a negated test so that NaN, like a near-zero direction, ends in the identity
    // rotation.
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / length;
    glm::vec3 u = up;
    // A parallel up would make the cross product vanish and normalize divide by zero. For forward
    // (0, 5, 0) with the default up, z is taken instead; x serves when forward itself is close to
    // z.
    if (glm::length(glm::cross(u, f)) < 1e-4f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::vec3 r = glm::normalize(glm::cross(u, f));
    const glm::vec3 u2 = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u2, f));
}

GizmoDebug::GizmoDebug(const std::string& meshTemplate, const glm::vec3& position_, bool wireframe_,
                       const glm::vec4& col, float lifeTime_, int priority_)
    : priority(priority_), lifeTime(lifeTime_), position(position_), wireframe(wireframe_), _baseColor(col) {
    if (!(lifeTime > 0)) lifeTime = 0.01f;  // also catches NaN
    // Without a mesh copy haveBeenShown stays false, so the shape waits for DrawGizmo.
    if (!kDebugGizmosEnabled || !DebugGizmos::MESH_GIZMOS) return;
    DebugGizmos* service = DebugGizmos::Instance();
    platform::GameObject* copy = DebugTools::CopyTemplate(meshTemplate, service->GetTransform());
    auto* renderer = copy->GetComponentInChildren<platform::MeshRenderer>(true);
    if (!renderer) {
        platform::DestroyImmediate(copy);  // never handed out: no need to wait for the frame's end
        throw std::runtime_error(meshTemplate + ": a gizmo mesh template needs a MeshRenderer on itself or a child");
    }
    _gizmosMesh = copy;
    copy->GetTransform().SetPosition(position);
    _material = renderer->GetMaterial();
    if (_material) ApplyGizmoColor(*_material, _baseColor, 1.0f);
    // The copy is visible without DrawGizmo, so from here on only the lifetime decides Alive.
    haveBeenShown = true;
}

void GizmoDebug::Update(float dt) {
    // Tested before the clock moves, so a shape gets one chance to be drawn. With a lifetime of
    // 0.01 and dt 0.016, the first Update leaves it alive though its time is up; if nothing draws
    // it, the second Update marks it shown and Alive turns false.
    if (RemainingLifetime() <= 0) haveBeenShown = true;
    elapsedTime += dt;
    DebugGizmos* service = DebugGizmos::Instance();
    // _gizmosMesh is tested first because _material is a plain pointer that dies with the copy.
    if (_gizmosMesh && _material && lifeTime >= service->MinLifetimeForFading())
        ApplyGizmoColor(*_material, _baseColor, FadeAlpha(lifeTime - elapsedTime, service->FadeDuration()));
}

void GizmoDebug::DrawGizmo() {
    if constexpr (!kDebugGizmosEnabled) return;
    GizmoDrawing& drawing = GizmoDrawing::Current();
    drawing.SetColor(_baseColor);
    DebugGizmos* service = DebugGizmos::Instance();
    if (lifeTime >= service->MinLifetimeForFading() && RemainingLifetime() <= service->FadeDuration()) {
        glm::vec4 faded = _baseColor;
        // The fade scales the colour's own alpha: 0.8 with 0.5 s left of a 2 s fade becomes 0.2.
        faded.a *= FadeAlpha(RemainingLifetime(), service->FadeDuration());
        drawing.SetColor(faded);
    }
    Draw();
    haveBeenShown = true;
}

void GizmoDebug::ReleaseMesh() {
    if (auto* mesh = _gizmosMesh.GetOrNull()) platform::Destroy(mesh, 0.01);
}

}  // namespace Orvane::DebugGizmos
