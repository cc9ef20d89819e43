/*
 * Runs one physics ray per Update and tells targets when it arrives on them or leaves. The three
 * Update overloads differ only in where origin, direction and length come from; all end in Cast,
 * which replaces the stored hit, collider and target. The accessors read that state, so between
 * casts they answer from the last one.
 */
#include "toolkit/core/raycaster/raycaster.h"

#include "platform/core/game_object.h"
#include "platform/scene/field_visitor.h"

namespace Orvane::Core::Raycaster {

bool Raycaster::Update() {
    // The reference must be set before this overload or Update(distance) is used; the overload
    // taking `from` and `dir` does not read it.
    const platform::Transform& origin = *_defaultRaycastOriginAndDirection;
    return Cast(origin.Position(), origin.Forward(), _maxDistance);
}

bool Raycaster::Update(const glm::vec3& from, const glm::vec3& dir) { return Cast(from, dir, _maxDistance); }

bool Raycaster::Update(float distance) {
    const platform::Transform& origin = *_defaultRaycastOriginAndDirection;
    return Cast(origin.Position(), origin.Forward(), distance);
}

bool Raycaster::IsRaycasterTargetValidForUs(IRaycasterTarget& target) const {
    return Overlaps(target.GetSensitiveRaycasterTags(), _tag);
}

platform::RaycastHit Raycaster::CurrentRaycastHit() const {
    platform::RaycastHit hit = _currentHit;
    // The stored hit holds plain pointers, while _hitCollider notices destruction. Only the copy's
    // pointers are cleared, so point and the other values stay readable.
    if (!_hitCollider) hit.collider = nullptr, hit.rigidbody = nullptr, hit.transform = nullptr;
    return hit;
}

bool Raycaster::Cast(const glm::vec3& origin, const glm::vec3& direction, float distance) {
    _previousRaycasterTarget = _currentRaycasterTarget;
    _currentHit = {};
    const bool hit = platform::Physics::Raycast(origin, direction, _currentHit, distance, _mask, _triggerInteraction);
    // A miss clears the collider, so HitSomething() turns false.
    _hitCollider = hit ? _currentHit.collider : nullptr;

    _currentRaycasterTarget = {};
    if (hit) {
        auto* target = _currentHit.collider->GetGameObject().GetComponent<IRaycasterTarget>();
        if (target && IsRaycasterTargetValidForUs(*target))
            _currentRaycasterTarget = {target, dynamic_cast<platform::Component*>(target)};
    }

    // Get() yields null for a destroyed owner, so a dead target is never called. All state is
    // already updated here: inside OnHitEnded, hitRaycasterTarget() returns the new target. Moving
    // from A to B calls both, while staying on A calls neither.
    IRaycasterTarget* previous = _previousRaycasterTarget.Get();
    IRaycasterTarget* current = _currentRaycasterTarget.Get();
    if (current != previous) {
        if (previous) previous->OnHitEnded(*this);
        if (current) current->OnHitStarted(*this);
    }
    return hit;
}

void Raycaster::VisitFields(platform::FieldVisitor& v) {
    v("_mask", _mask);
    v("_triggerInteraction", _triggerInteraction);
    v("_maxDistance", _maxDistance);
    v("_defaultRaycastOriginAndDirection", _defaultRaycastOriginAndDirection);
    v("_tag", _tag);
    v("_debug", _debug);
}

}  // namespace Orvane::Core::Raycaster
