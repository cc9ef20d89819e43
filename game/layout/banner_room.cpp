#include "game/layout/banner_room.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/ad_overlay.h"
#include "platform/services/device.h"

using namespace platform;

float BannerRoom::FieldOfViewFor(float authored, const glm::vec3& ball, float radius, float bannerFraction,
                                 float margin) {
    if (bannerFraction <= 0.0f || ball.z <= 0.0f || ball.y >= 0.0f) return authored;
    // The ball's lowest point below the view axis, as a slope, must map above the banner's top.
    const float slope = (-ball.y + radius) / ball.z;
    const float room = 1.0f - 2.0f * (bannerFraction + margin);  // of the half-height below the axis
    if (room <= 0.05f) return authored;
    const float needed = 2.0f * std::atan(slope / room) * 180.0f / 3.14159265f;
    return std::clamp(needed, authored, 120.0f);
}

void BannerRoom::Awake() {
    if (Camera* camera = _camera.GetOrNull()) _authoredFieldOfView = camera->FieldOfView();
    if (Transform* ball = _restingBall.GetOrNull()) _ballOffset = ball->LocalPosition();
}

void BannerRoom::LateUpdate() {
    Camera* camera = _camera.GetOrNull();
    if (!camera) return;
    const glm::vec2 screen(Device::ScreenWidth(), Device::ScreenHeight());
    if (screen.y <= 0) return;
    // The home indicator strip and a bottom banner above it both hide the ball.
    float covered = Device::SafeAreaFor(screen).min.y / screen.y;
    for (const UiRect& strip : AdOverlay::BannerRects(screen))
        if (strip.min.y < screen.y * 0.5f) covered = std::max(covered, strip.max.y / screen.y);
    camera->SetFieldOfView(FieldOfViewFor(_authoredFieldOfView, _ballOffset, _ballRadius, covered, _margin));
}

void BannerRoom::VisitFields(FieldVisitor& v) {
    v("_camera", _camera);
    v("_restingBall", _restingBall);
    v("_ballRadius", _ballRadius);
    v("_margin", _margin);
}
