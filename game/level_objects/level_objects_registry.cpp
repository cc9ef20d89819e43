#include "game/level_objects/level_objects_registry.h"

#include "game/level_objects/entity.h"
#include "platform/scene/component_registry.h"

void RegisterLevelObjects() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<Entity>("Entity");
}
