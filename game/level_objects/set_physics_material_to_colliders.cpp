/*
 * Start hands one material to the object's colliders, so VisitFields must have filled _material
 * from the scene by then.
 */
#include "game/level_objects/set_physics_material_to_colliders.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

void SetPhysicsMaterialToColliders::Start() {
    for (platform::Collider* collider : GetGameObject().GetComponents<platform::Collider>())
        collider->SetSharedMaterial(_material);
}

void SetPhysicsMaterialToColliders::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_material", _material);
}
