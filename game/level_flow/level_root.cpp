/*
 * Collects the level's pieces when the level starts and hands them to the level controller, or
 * logs a warning when there is none.
 */
#include "game/level_flow/level_root.h"

#include "game/level_flow/level_controller.h"
#include "game/level_objects/entity.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/field_visitor.h"

void LevelRoot::Start() {
    std::vector<platform::Ref<Entity>> entities;
    for (Entity* e : GetGameObject().GetComponentsInChildren<Entity>(false)) entities.emplace_back(e);
    if (!LevelController::Instance) {
        platform::Log::Warning("LevelRoot on " + GetGameObject().HierarchyPath() +
                               ": no LevelController is loaded to take the level's objects");
        return;
    }
    // Replaces the whole list; even an empty one counts as a value, which LevelGoal::Update waits
    // for.
    LevelController::Instance->_levelEntities = std::move(entities);
}

void LevelRoot::VisitFields(platform::FieldVisitor& v) {
    Component::VisitFields(v);
    v("teaches", teaches);
}
