#include "game/ball/ball_controller.h"

#include <optional>

#include "game/camera/screen_shake_controller.h"
#include "game/effects/level_effects.h"
#include "game/level_flow/level_controller.h"
#include "game/settings/vibration_settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/field_visitor.h"
#include "platform/services/device.h"
#include "platform/time/time.h"

using namespace platform;

namespace {

struct TapHit {
    glm::vec3 point{0.0f};
    bool onBall = false;
};

// The nearest hit of the ray, unlimited, over every layer but the ignore-ray-cast one.
std::optional<TapHit> CastTapRay(const Ray& ray) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, kUnlimited, Physics::kDefaultRaycastLayers)) return std::nullopt;
    return TapHit{hit.point, hit.collider && hit.collider->CompareTag("Ball")};
}

using LevelEndHandler = Delegate<bool>;

}  // namespace

void BallController::Start() {
    Instance = this;
    _defaultLocalPosition = GetTransform().LocalPosition();
    if (LevelController::Instance) {
        LevelController::Instance->_onLevelEnd.Subscribe(LevelEndHandler::Bind<&BallController::OnLevelEnd>(this));
        // Remembers that a subscription exists, so that OnDestroy does not try to remove one that
        // was never made.
        _subscribed = true;
    } else {
        Log::Warning("BallController on '" + GetGameObject().HierarchyPath() +
                     "' finds no LevelController; level ends will not stop its attempt");
    }
}

void BallController::OnDestroy() {
    // The controller may outlive the ball; it must not call into a destroyed one.
    if (_subscribed && LevelController::Instance)
        LevelController::Instance->_onLevelEnd.Unsubscribe(LevelEndHandler::Bind<&BallController::OnLevelEnd>(this));
    _subscribed = false;
}

void BallController::Update() {
    if (_isLaunched) {
        TrackRest();
        if (static_cast<float>(Time::GameTime()) > _launchTime + kRefreshDelay && _refreshButton &&
            !_refreshButton->ActiveSelf() && _isPlayingLevel)
            _refreshButton->SetActive(true);
        return;
    }
    // A level still sliding in (or covered) takes no throw: taps count once it is playable.
    if (LevelController* levels = LevelController::Instance.GetOrNull(); levels && levels->IsBusy()) return;
    for (const Finger* finger : Input::GetFingers(true)) {
        if (!finger->Tapped()) continue;
        Camera* camera = Camera::Main();
        if (!camera) {
            if (!_warnedNoCamera) Log::Warning("BallController: no main camera to aim a tap with; the tap is ignored");
            _warnedNoCamera = true;
            return;
        }
        const Ray ray = camera->ScreenPointToRay(finger->ScreenPosition());
        const std::optional<TapHit> hit = CastTapRay(ray);
        if (hit && hit->onBall) return;  // a tap on the ball itself launches nothing this frame
        Launch(hit ? hit->point : ray.origin + ray.direction * kMissDistance);
    }
}

void BallController::Launch(const glm::vec3& target) {
    Rigidbody* body = _body.Get();
    body->SetIsKinematic(false);
    GetTransform().SetParent(nullptr, true);

    glm::vec3 toward = target - GetTransform().Position();
    const float distance = glm::length(toward);
    // A target on the ball's own centre has no direction; fly along the view instead.
    toward = distance > 1e-6f ? toward / distance : GetTransform().Forward();
    body->AddForce(toward * _throwForce, ForceMode::VelocityChange);

    if (_launchAudio) _launchAudio->Play();
    _isLaunched = true;
    _launchTime = static_cast<float>(Time::GameTime());
    _restingSince = -1.0f;
}

void BallController::TrackRest() {
    const float now = static_cast<float>(Time::GameTime());
    // Its centre's speed alone: a ball rolling on at a centimetre a second spins just
    // above the rest speed for half a minute, and to the player it lies still.
    const glm::vec3 v = _body ? _body->Velocity() : glm::vec3(0.0f);
    if (glm::dot(v, v) > kRestSpeedSquared) _restingSince = -1.0f;
    else if (_restingSince < 0.0f) _restingSince = now;
}

void BallController::OnContactBegin(const Contact& contact) {
    Rigidbody* body = _body.Get();
    if (body->UseGravity()) return;
    body->SetUseGravity(true);
    if (LevelEffects* effects = LevelEffects::Instance.GetOrNull())
        effects->Hit(contact.pointCount > 0 ? contact.points[0].point : GetTransform().Position());
    if (_firstHitAudio) _firstHitAudio->Play();
    if (VibrationSettings::ENABLED) Device::Vibrate();
    for (int i = 0; i < 3; ++i) RequestScreenShake();
}

void BallController::ResetBall() {
    _isLaunched = false;
    _restingSince = -1.0f;
    if (_cam) GetTransform().SetParent(&_cam->GetTransform(), true);
    Rigidbody* body = _body.Get();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    body->SetVelocity(glm::vec3(0.0f));
    GetTransform().SetLocalPosition(_defaultLocalPosition);
    _isPlayingLevel = true;
}

// Winning and losing are treated alike. _isLaunched stays as it is, so a ball still in flight can
// go on to resolve.
void BallController::OnLevelEnd(bool) {
    _isPlayingLevel = false;
    if (_refreshButton) _refreshButton->SetActive(false);
}

bool BallController::IsResolved(const FallLine& consideredFallenTransform) {
    // With both fall flags cleared the base validity would ask this rule again, without end;
    // the ball's own goal is then its fall.
    const bool valid = (_mustFall || _dontCareAboutFall) ? IsValid(consideredFallenTransform)
                                                         : HasFallen(consideredFallenTransform);
    const float now = static_cast<float>(Time::GameTime());
    if (valid && _isLaunched && now - _launchTime >= kSettleTime) return true;
    // A ball that came to rest on the arrangement is done as well: the level is then
    // decided by its objects instead of waiting for a fall that never comes.
    if (_isLaunched && _restingSince >= 0.0f && now - _restingSince >= kRestTime) return true;
    const glm::vec3 p = GetTransform().Position();
    return glm::dot(p, p) >= kFarDistanceSquared;
}

void BallController::VisitFields(FieldVisitor& v) {
    Entity::VisitFields(v);
    v("_cam", _cam);
    v("_launchAudio", _launchAudio);
    v("_firstHitAudio", _firstHitAudio);
    v("_refreshButton", _refreshButton);
    v("_throwForce", _throwForce);
    v("_startClickTime", _startClickTime);
}

void BallController::DumpState(nlohmann::json& out) const {
    out["isLaunched"] = _isLaunched;
    out["launchTime"] = _launchTime;
    out["restingSince"] = _restingSince;
    out["isPlayingLevel"] = _isPlayingLevel;
}
