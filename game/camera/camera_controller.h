#pragma once
// CameraController: drags turn the camera around the level. A horizontal drag
// orbits it about the world's vertical axis through the origin; with _controlY
// a vertical drag tilts it about `target`, its elevation kept inside _yClamp.
// Scene fields: _cameraMoveSpeed (degrees per full-screen drag, x orbit, y tilt),
// _controlY, _yClamp (lowest, highest elevation in degrees), target.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class CameraController : public platform::Component {
public:
    // The controller of the game scene, set on creation.
    static inline platform::Ref<CameraController> Instance;

    // Puts the camera back to the world pose it had on creation.
    void ResetCamera();

    void Awake() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Signed elevation of `cameraPos` above `targetPos` in degrees (negative below, 0 when
    // the offset has no horizontal part to measure from).
    static float Elevation(const glm::vec3& cameraPos, const glm::vec3& targetPos);

private:
    void Drag(const glm::vec2& delta, float screenWidth, float screenHeight);

    glm::vec2 _cameraMoveSpeed{180.0f, 45.0f};
    bool _controlY = false;
    glm::vec2 _yClamp{-45.0f, 45.0f};
    platform::Ref<platform::Transform> target;
    glm::vec3 _originalPos{0.0f};
    glm::quat _originalRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _startClickTime = 0.0f;  // shown in the editor, read by nothing
    glm::vec3 initialVector{0.0f, 0.0f, 1.0f};  // read by nothing
    bool _warnedNoTarget = false;
};
