#pragma once
// BannerRoom: keeps the ball at rest clear of a banner ad. While a banner is
// on screen the camera widens its view just enough that the resting ball
// (its offset from the camera, taken at start) stands above the banner (and
// the home indicator strip of the safe area);
// without one the authored field of view holds. Tap rays use the same view,
// so aiming is unchanged.
// Scene fields: _camera, _restingBall (a child of the camera at start),
// _ballRadius (0.18), _margin (fraction of the screen height, 0.02).
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

class BannerRoom : public platform::Component {
public:
    // The vertical field of view that keeps the ball above a bottom strip of
    // `bannerFraction` of the screen height, never below `authored`.
    static float FieldOfViewFor(float authored, const glm::vec3& ballInCamera, float ballRadius, float bannerFraction,
                                float margin);

    void Awake() override;
    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::Transform> _restingBall;
    float _ballRadius = 0.18f;
    float _margin = 0.02f;
    float _authoredFieldOfView = 0.0f;
    glm::vec3 _ballOffset{0.0f, -1.25f, 3.6f};
};
