/*
 * Keeps a list of the enabled cameras and turns each one's settings and transform into the view
 * data used for rendering. OnEnable and OnDisable maintain the list, which Main and AllCameras
 * read. RenderData starts from View, lets an active CameraNoise alter the copy, and adds the name
 * and main flag. The list holds plain pointers it does not own, so a camera must be disabled
 * before it is destroyed.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera_noise.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace platform {

namespace {
std::vector<Camera*>& Live() {
    // Created on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    auto& list = Live();
    // The search keeps a camera that is enabled twice from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Live(), this); }

Camera* Camera::Main() {
    // While one scene hands over to the next both may hold a main camera: the
    // active scene's wins, then the one enabled last (the list is in enabling order).
    const auto& list = Live();
    const Scene* active = SceneManager::GetActiveScene();
    Camera* latest = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Camera* c = *it;
        // Either the camera's own flag or the object's tag makes it a main camera.
        if (!c->_isMain && !c->GetGameObject().CompareTag("MainCamera")) continue;
        if (active && c->GetGameObject().GetScene() == active) return c;
        if (!latest) latest = c;
    }
    if (latest) return latest;
    // With no camera marked as main, the one enabled last stands in; the result is null only when
    // none is enabled.
    return list.empty() ? nullptr : list.back();
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> list;
    AllCameras(list);
    return list;
}

// Replaces the contents of out, lowest depth first. A caller that keeps the same vector reuses its
// memory. Depths 1, 0, 1 become 0, 1, 1, with the two equal cameras still in enabling order.
void Camera::AllCameras(std::vector<Camera*>& out) {
    out = Live();
    // Insertion keeps enabling order among equal depths; std::stable_sort would allocate.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->_depth < out[j - 1]->_depth; --j) std::swap(out[j], out[j - 1]);
}

int Camera::PixelWidth() const { return RenderSystem::ScreenSize().x; }
int Camera::PixelHeight() const { return RenderSystem::ScreenSize().y; }
float Camera::Aspect() const { return View().Aspect(); }

CameraView Camera::View() const {
    CameraView view;
    const Transform& t = GetTransform();
    view.position = t.Position();
    view.rotation = t.Rotation();
    view.fieldOfView = _fieldOfView;
    view.nearClip = _nearClipPlane;
    view.farClip = _farClipPlane;
    view.viewportSize = glm::vec2(RenderSystem::ScreenSize());
    view.clearColor = _backgroundColor.ToVec4();
    view.clearMode = _clearFlags;
    return view;
}

// The noise works on the view and not on the transform, so the shake never builds up in the
// object's position.
CameraView Camera::RenderedView() const {
    const CameraView view = View();
    const CameraNoise* noise = GetGameObject().GetComponent<CameraNoise>();
    return noise && noise->IsActiveAndEnabled() ? noise->Stage().Apply(view) : view;
}

CameraData Camera::RenderData() const {
    CameraData data;
    data.view = RenderedView();
    data.name = GetGameObject().Name();
    // Compares with the camera Main picks, not with _isMain, so at most one camera is reported as
    // main even when several carry the flag.
    data.isMain = Main() == this;
    return data;
}

void Camera::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_fieldOfView", _fieldOfView);
    v("_nearClipPlane", _nearClipPlane);
    v("_farClipPlane", _farClipPlane);
    v("_backgroundColor", _backgroundColor);
    v("_clearFlags", _clearFlags);
    v("_depth", _depth);
    v("_isMain", _isMain);
}

}  // namespace platform
