/*
 * Enters the level object classes in the component registry under their own names, with no
 * operations callable by name. BombEntity and DestroyOnBallHitEntity are registered beside their
 * base Entity, so a further subclass takes a line of its own.
 */
#include "game/level_objects/level_objects_registry.h"

#include "game/level_objects/bomb_entity.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/set_physics_material_to_colliders.h"
#include "game/level_objects/vortex_entity.h"
#include "platform/scene/component_registry.h"

void RegisterLevelObjects() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<Entity>("Entity");
    ComponentRegistry::Register<BombEntity>("BombEntity");
    ComponentRegistry::Register<DestroyOnBallHitEntity>("DestroyOnBallHitEntity");
    ComponentRegistry::Register<VortexEntity>("VortexEntity");
    ComponentRegistry::Register<SetPhysicsMaterialToColliders>("SetPhysicsMaterialToColliders");
}
