/*
 * Ties the level object component types to their names through registrar objects, which are
 * constructed during static initialization.
 */
#include "game/level_objects/bomb_entity.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/set_physics_material_to_colliders.h"
#include "game/level_objects/vortex_entity.h"
#include "platform/scene/component_registry.h"

namespace {
// These constants are local to this file; constructing them is their whole purpose, so they look
// unused but must stay.
const platform::ComponentRegistrar<Entity> kEntity("Entity");
const platform::ComponentRegistrar<BombEntity> kBombEntity("BombEntity");
const platform::ComponentRegistrar<DestroyOnBallHitEntity> kDestroyOnBallHitEntity("DestroyOnBallHitEntity");
const platform::ComponentRegistrar<VortexEntity> kVortexEntity("VortexEntity");
const platform::ComponentRegistrar<SetPhysicsMaterialToColliders> kSetPhysicsMaterialToColliders("SetPhysicsMaterialToColliders");
}  // namespace
