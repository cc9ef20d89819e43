/*
 * Turns finger drags into camera orbits. Awake stores the world pose that ResetCamera restores,
 * and Update passes each finger that is not a tap to Drag. The tilt measures its elevation afresh
 * from the current positions, so no stored angle can disagree with the pose after a reset.
 */
#include "game/camera/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/device.h"

using namespace platform;

void CameraController::Awake() {
    Instance = this;
    _originalPos = GetTransform().Position();
    _originalRot = GetTransform().Rotation();
}

void CameraController::ResetCamera() { GetTransform().SetPositionAndRotation(_originalPos, _originalRot); }

void CameraController::Update() {
    const float width = static_cast<float>(Device::ScreenWidth());
    const float height = static_cast<float>(Device::ScreenHeight());
    if (width <= 0.0f || height <= 0.0f) return;  // no screen yet: nothing to measure a drag against
    for (const Finger* finger : Input::GetFingers(true)) {
        // Taps are what BallController launches with, so they do not turn the camera as well.
        if (finger->Tapped()) continue;
        Drag(finger->ScreenDelta(), width, height);
    }
}

void CameraController::Drag(const glm::vec2& delta, float screenWidth, float screenHeight) {
    Transform& t = GetTransform();
    // Dividing by the screen size makes the angle independent of resolution: half the width at a
    // speed of 180 turns 90 degrees.
    t.RotateAround(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), delta.x / screenWidth * _cameraMoveSpeed.x);
    if (!_controlY) return;
    if (!target) {
        if (!_warnedNoTarget)
            Log::Warning("CameraController on '" + GetGameObject().HierarchyPath() +
                         "' has _controlY set but no target to tilt about; vertical drags are ignored");
        _warnedNoTarget = true;
        return;
    }

    const glm::vec3 pivot = target->Position();
    const float e = Elevation(t.Position(), pivot);
    // Clamping the goal, not the step, stops the tilt exactly at the limit. From 40 degrees, a
    // quarter of the height at speed 45 asks for 51.25; a limit of 45 leaves a turn of 5.
    const float wanted = std::clamp(e + delta.y / screenHeight * _cameraMoveSpeed.y, _yClamp.x, _yClamp.y);
    t.RotateAround(pivot, t.Right(), wanted - e);
}

float CameraController::Elevation(const glm::vec3& cameraPos, const glm::vec3& targetPos) {
    const glm::vec3 v = cameraPos - targetPos;
    const glm::vec3 flat(v.x, 0.0f, v.z);
    const float lengths = glm::length(flat) * glm::length(v);
    // Straight above or below the target, or on it, the division below would have a zero divisor.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN. An offset of (3, 4, 0)
    // gives 9 / (3 * 5) = 0.6, about 53 degrees.
    const float cosine = std::clamp(glm::dot(flat, v) / lengths, -1.0f, 1.0f);
    const float degrees = glm::degrees(std::acos(cosine));
    return v.y > 0.0f ? degrees : -degrees;
}

void CameraController::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_cameraMoveSpeed", _cameraMoveSpeed);
    v("_controlY", _controlY);
    v("_yClamp", _yClamp);
    v("target", target);
    v("_startClickTime", _startClickTime);
}
