#pragma once
// BallController: the ball the player launches, once per attempt. Until then it
// rides under the camera as a kinematic body. A tap casts a ray from the main
// camera; the ball is detached and sent at _throwForce toward the hit point (or
// 999 units along the ray). Its first contact turns gravity on, plays a sound,
// vibrates when allowed and shakes the camera. 10 s after a launch, while the
// level is still played, the refresh button shows.
// Scene fields: those of Entity, _cam, _launchAudio, _firstHitAudio,
// _refreshButton, _throwForce, _startClickTime.
#include <glm/vec3.hpp>

#include "game/level_objects/entity.h"
#include "platform/core/game_object.h"

namespace platform {
class Camera;
class AudioSource;
}  // namespace platform

class BallController : public Entity {
public:
    // The ball of the game scene, set before its first frame.
    static inline platform::Ref<BallController> Instance;

    // Back on the camera at its resting offset, kinematic, ready for a launch.
    void ResetBall();
    // Resolved 1 s after a launch once fallen, once it has lain still for kRestTime after a
    // launch (so a ball left on the arrangement lets the level be decided), or whenever
    // 30 units or more from the origin.
    bool IsResolved(const FallLine& consideredFallenTransform) override;
    // The level ended (won, lost or reloaded): the attempt is no longer played.
    void OnLevelEnd(bool win);

    bool IsLaunched() const { return _isLaunched; }
    bool IsPlayingLevel() const { return _isPlayingLevel; }
    float LaunchTime() const { return _launchTime; }

    void Start() override;
    void Update() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

    static constexpr float kRefreshDelay = 10.0f;     // seconds after a launch
    static constexpr float kMissDistance = 999.0f;    // target along a ray that hits nothing
    static constexpr float kSettleTime = 1.0f;        // a fallen ball counts after this long
    static constexpr float kFarDistanceSquared = 900.0f;  // 30 units from the origin
    static constexpr float kRestTime = 0.5f;          // still this long after a launch: resolved

private:
    void Launch(const glm::vec3& target);
    // Notes since when the launched ball has lain still (-1 while it moves).
    void TrackRest();

    platform::Ref<platform::Camera> _cam;
    platform::Ref<platform::AudioSource> _launchAudio;
    platform::Ref<platform::AudioSource> _firstHitAudio;
    platform::Ref<platform::GameObject> _refreshButton;
    float _throwForce = 0.0f;
    glm::vec3 _defaultLocalPosition{0.0f};
    float _startClickTime = 0.0f;  // shown in the editor, read by nothing
    bool _isLaunched = false;
    float _launchTime = 0.0f;
    float _restingSince = -1.0f;
    bool _isPlayingLevel = false;
    bool _subscribed = false;
    bool _warnedNoCamera = false;
};

