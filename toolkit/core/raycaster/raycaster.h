#pragma once
// Raycaster: casts one physics ray per Update and tells the IRaycasterTarget
// component on the hit object when the ray starts and stops pointing at it.
// A plain object kept inside a component (its fields nest in the component's
// scene entry as {"_maxDistance": 20, "_tag": 1, ...}); call Update when a
// fresh cast is wanted, typically once a frame.
//
//   Raycaster _look;                      // _tag = PLAYER_LOOK_AT, origin = the camera
//   void Update() override { _look.Update(); }
//
// Only a change of target makes calls, the old target's OnHitEnded before the
// new one's OnHitStarted. A target destroyed while pointed at is dropped
// without a call.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "toolkit/core/raycaster/i_raycaster_target.h"

namespace Orvane::Core::Raycaster {

class Raycaster {
public:
    uint32_t _mask = platform::kAllLayers;
    platform::TriggerRule _triggerInteraction = platform::TriggerRule::Ignore;
    float _maxDistance = 100.0f;
    // Origin (its position) and direction (its forward axis) of Update() and Update(distance).
    platform::Ref<platform::Transform> _defaultRaycastOriginAndDirection;
    RaycasterType _tag{};
    bool _debug = false;

    // Each returns whether the ray hit any collider, target or not.
    bool Update();
    bool Update(const glm::vec3& from, const glm::vec3& dir);
    bool Update(float distance);

    // True when the target responds to at least one of this raycaster's kinds.
    bool IsRaycasterTargetValidForUs(IRaycasterTarget& target) const;

    bool HitSomething() const { return HitCollider() != nullptr; }
    // The collider of the last hit; null after a miss or once it is destroyed.
    platform::Collider* HitCollider() const { return _hitCollider.GetOrNull(); }
    // The current target; null when none, or once it is destroyed.
    IRaycasterTarget* hitRaycasterTarget() const { return _currentRaycasterTarget.Get(); }
    template <class T>
    T* GetRaycasterTargetAs() const {
        return dynamic_cast<T*>(hitRaycasterTarget());
    }
    // A copy of the last hit; its object pointers are null once the collider is gone.
    platform::RaycastHit CurrentRaycastHit() const;
    glm::vec3 CurrentHitPosition() const { return _currentHit.point; }

    void VisitFields(platform::FieldVisitor& v);

private:
    // A target and the liveness of the component that implements it.
    struct TargetRef {
        IRaycasterTarget* target = nullptr;
        platform::Ref<platform::Component> owner;
        IRaycasterTarget* Get() const { return owner ? target : nullptr; }
    };

    bool Cast(const glm::vec3& origin, const glm::vec3& direction, float distance);

    platform::RaycastHit _currentHit;
    platform::Ref<platform::Collider> _hitCollider;
    TargetRef _previousRaycasterTarget;
    TargetRef _currentRaycasterTarget;
};

}  // namespace Orvane::Core::Raycaster
