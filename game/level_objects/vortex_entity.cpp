/*
 * Passes level objects between vortices. The trigger callback runs on the vortex that was entered,
 * but position, direction and force are read from the connected one, because GiveEntity runs
 * there.
 */
#include "game/level_objects/vortex_entity.h"

#include "game/effects/level_effects.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/field_visitor.h"

using namespace platform;

void VortexEntity::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Ball")) return;
    Entity* entity = other.GetComponent<Entity>();
    // A collider without an Entity on its own object, or a vortex with no partner, ends here and
    // nothing moves.
    if (!entity || !_connectedVortex) return;
    _connectedVortex->GiveEntity(*entity);
}

void VortexEntity::GiveEntity(Entity& entity) {
    const Transform* exit = _outDirection.GetOrNull();
    if (!exit) {
        Log::Error("Vortex '" + GetGameObject().HierarchyPath() + "' has no _outDirection; '" +
                   entity.GetGameObject().HierarchyPath() + "' stays where it is");
        return;
    }
    entity.GetTransform().SetPosition(exit->Position());
    Rigidbody* body = entity.Body();
    if (!body) return;  // Awake reported it; there is nothing to throw
    // The old motion is cleared first because VelocityChange adds to the current velocity,
    // whatever the mass. With _outForce 8 the object then leaves at 8 units per second.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->AddForce(glm::normalize(exit->Forward()) * _outForce, ForceMode::VelocityChange);
    if (LevelEffects* effects = LevelEffects::Instance.GetOrNull()) effects->VortexBurst(exit->Position());
}

void VortexEntity::VisitFields(FieldVisitor& v) {
    Entity::VisitFields(v);
    v("_connectedVortex", _connectedVortex);
    v("_outDirection", _outDirection);
    v("_outForce", _outForce);
}
