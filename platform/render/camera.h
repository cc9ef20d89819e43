#pragma once
// Camera component: a perspective view from its transform (looking along +Z).
// Screen space: pixels, x right, y up, (0, 0) at the bottom-left.
//   Camera* cam = Camera::Main();
//   Ray ray = cam->ScreenPointToRay(finger.position);
// Scene fields: _fieldOfView (vertical degrees), _nearClipPlane, _farClipPlane,
// _backgroundColor, _clearFlags ("Color" | "Depth" | "Nothing"), _depth (render
// order, low first), _isMain.
#include <vector>

#include "platform/app/frame_activity.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/render/camera_view.h"
#include "platform/render/render_context.h"

namespace platform {

class CameraNoise;

class Camera : public Component {
public:
    // Of the enabled cameras marked _isMain or tagged "MainCamera": the one in
    // the active scene, else the one enabled last; without any, the camera
    // enabled last; nullptr when no camera is enabled.
    static Camera* Main();
    // Enabled cameras in render order (_depth, then enabling order).
    static std::vector<Camera*> AllCameras();
    static void AllCameras(std::vector<Camera*>& out);  // the same into a kept list

    float FieldOfView() const { return _fieldOfView; }
    // Setters that change what is drawn tell the frame (FrameActivity).
    void SetFieldOfView(float degrees) { Set(_fieldOfView, degrees); }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { Set(_nearClipPlane, distance); }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { Set(_farClipPlane, distance); }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { Set(_backgroundColor, color); }
    ClearMode ClearFlags() const { return _clearFlags; }
    void SetClearFlags(ClearMode mode) { Set(_clearFlags, mode); }
    float Depth() const { return _depth; }
    void SetDepth(float depth) { Set(_depth, depth); }
    bool IsMain() const { return _isMain; }
    void SetIsMain(bool isMain) { _isMain = isMain; }

    int PixelWidth() const;   // the screen's size in pixels
    int PixelHeight() const;
    float Aspect() const;

    // From the transform, without noise: what gameplay reasons with.
    CameraView View() const;
    // What is drawn: View() moved by a CameraNoise on the same object.
    CameraView RenderedView() const;
    CameraData RenderData() const;
    glm::mat4 WorldToCameraMatrix() const { return View().WorldToCameraMatrix(); }
    glm::mat4 ProjectionMatrix() const { return View().ProjectionMatrix(); }

    // The ray from the near plane through a screen pixel (z of a vec3 is ignored).
    Ray ScreenPointToRay(const glm::vec2& screen) const { return View().ScreenPointToRay(screen); }
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }
    // x, y in pixels; z = distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return View().WorldToScreenPoint(world); }
    // z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const { return View().ScreenToWorldPoint(screen); }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    template <class T>
    static void Set(T& field, const T& value) {
        if (field == value) return;
        field = value;
        FrameActivity::NoteMotion();
    }

    float _fieldOfView = 60.0f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    ClearMode _clearFlags = ClearMode::Color;
    float _depth = 0.0f;
    bool _isMain = false;
};

}  // namespace platform
