/*
 * Judges one level object by two measurements, its height against the fall line and the speed of
 * its body. IsValid and IsResolved call each other without looping: the first asks the second only
 * for objects that must stay, the second asks the first only for those that must fall. Since
 * IsResolved is virtual, an override also changes IsValid for objects that must stay.
 */
#include "game/level_objects/entity.h"

#include "game/camera/screen_shake_controller.h"
#include "game/effects/level_effects.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/field_visitor.h"

using namespace platform;

namespace {
// Shared by all objects, so the repeated tests log a missing line once.
bool g_warnedNoFallLine = false;
}

bool Entity::HasFallen(const FallLine& consideredFallenTransform) const {
    Transform* line = consideredFallenTransform.GetOrNull();
    if (!line) {
        if (!g_warnedNoFallLine)
            Log::Warning("Level objects are tested without a fall line (no _consideredFallenTransform); nothing counts as fallen");
        g_warnedNoFallLine = true;
        return false;
    }
    // A NaN on either side makes the comparison false, as it should.
    return GetTransform().Position().y <= line->Position().y;
}

bool Entity::IsAtRest() const {
    const Rigidbody* body = _body.GetOrNull();
    if (!body) return true;  // nothing can move it; Awake has reported the missing body
    const glm::vec3 v = body->Velocity();
    const glm::vec3 w = body->AngularVelocity();
    // Comparing squares avoids a root: speed 0.04 gives 0.0016, within 0.0025, while 0.06 gives
    // 0.0036 and counts as moving. Spinning on the spot is not rest either.
    return glm::dot(v, v) <= kRestSpeedSquared && glm::dot(w, w) <= kRestSpeedSquared;
}

bool Entity::IsValid(const FallLine& consideredFallenTransform) {
    if (_dontCareAboutFall) return true;
    if (_mustFall) return HasFallen(consideredFallenTransform);
    if (HasFallen(consideredFallenTransform)) return false;
    // An object that must stay is valid only once it has settled; while it wobbles above the line
    // it is neither valid nor failed.
    return IsResolved(consideredFallenTransform);
}

bool Entity::LevelFailed(const FallLine& consideredFallenTransform) {
    if (_dontCareAboutFall) return false;
    return !_mustFall && HasFallen(consideredFallenTransform);
}

bool Entity::IsResolved(const FallLine& consideredFallenTransform) {
    // Rest resolves an object that must fall even above the line, leaving it resolved but not
    // valid, which is how a level ends short of its goal.
    if (IsAtRest()) return true;
    return _mustFall ? IsValid(consideredFallenTransform) : false;
}

void Entity::Awake() {
    if (!_body)
        Log::Error("Level object '" + GetGameObject().HierarchyPath() +
                   "' has no _body; it is tested as if it were always at rest");
}

void Entity::OnContactBegin(const Contact& contact) {
    RequestScreenShake();
    // The ball has its own hit sound; everything else knocks.
    if (contact.otherCollider && contact.otherCollider->CompareTag("Ball")) return;
    if (LevelEffects* effects = LevelEffects::Instance.GetOrNull())
        effects->Knock(glm::length(contact.relativeVelocity));
}

void Entity::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_body", _body);
    v("_mustFall", _mustFall);
    v("_dontCareAboutFall", _dontCareAboutFall);
    v("_triggerFeedback", _triggerFeedback);
}
