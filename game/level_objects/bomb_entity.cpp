/*
 * Turns a contact with the ball into an explosion: it finds the colliders in range, deactivates
 * the bomb, plays the effect and then pushes the bodies found. The centre and the collider list
 * are taken before the deactivation, so both describe the bomb still in place.
 */
#include "game/level_objects/bomb_entity.h"

#include <vector>

#include "game/camera/screen_shake_controller.h"
#include "game/effects/level_effects.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/gizmos.h"
#include "platform/scene/field_visitor.h"

using namespace platform;

glm::vec3 BombEntity::ExplosionCentre() const {
    const Transform* origin = _explosionOrigin.GetOrNull();
    return origin ? origin->Position() : GetTransform().Position();
}

void BombEntity::OnContactBegin(const Contact& contact) {
    // The base handler runs for every contact, so the bomb still shakes the camera and knocks like
    // other objects before the ball test.
    Entity::OnContactBegin(contact);
    if (!contact.otherCollider || !contact.otherCollider->CompareTag("Ball")) return;
    Explode();
}

void BombEntity::Explode() {
    const glm::vec3 centre = ExplosionCentre();
    // Queried while the bomb is still there, so its own colliders are among the results.
    const std::vector<Collider*> inRange = Physics::OverlapSphere(centre, _explosionRadius, Physics::kAllLayers);
    GetGameObject().SetActive(false);
    if (LevelEffects* effects = LevelEffects::Instance.GetOrNull()) effects->Explosion(centre);
    for (Collider* collider : inRange) {
        Rigidbody* body = collider->GetComponent<Rigidbody>();
        if (!body) continue;
        // This runs per collider, not per body: an object with three colliders in range is pushed
        // three times and asks for three shakes.
        body->AddExplosionForce(_explosionForce, centre, _explosionRadius, _upwardForce, ForceMode::Force);
        RequestScreenShake();
    }
}

void BombEntity::OnDisable() {
    // A bomb that went off is at rest for the level tests.
    if (Rigidbody* body = Body()) {
        // Zero speeds pass IsAtRest, so IsResolved is true at once. IsValid for a bomb that must
        // fall still goes by its height.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
    }
}

void BombEntity::LateUpdate() {
    if (!Gizmos::Enabled()) return;
    // The centre is in world space, so the identity matrix keeps the sphere from being transformed
    // again.
    Gizmos::SetMatrix(glm::mat4(1.0f));
    Gizmos::SetColor({1.0f, 0.45f, 0.1f, 1.0f});
    Gizmos::DrawWireSphere(ExplosionCentre(), _explosionRadius);
}

void BombEntity::VisitFields(FieldVisitor& v) {
    Entity::VisitFields(v);
    v("_explosionForce", _explosionForce);
    v("_explosionRadius", _explosionRadius);
    v("_upwardForce", _upwardForce);
    v("_explosionOrigin", _explosionOrigin);
}
