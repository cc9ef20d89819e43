/*
 * Registers the level-flow components by name, some with methods that can be called by name as
 * operations, and then adds the command-line level choice to the app's start-up.
 */
#include "game/level_flow/level_flow_registry.h"

#include "game/level_flow/chosen_level.h"
#include "game/level_flow/level_controller.h"
#include "game/level_flow/level_goal.h"
#include "game/level_flow/level_root.h"
#include "game/level_flow/save_manager.h"
#include "platform/scene/component_registry.h"

void RegisterLevelFlow() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<LevelController>("LevelController")
        .Operation("NextLevel", &LevelController::NextLevel)
        .Operation("ReloadLevel", &LevelController::ReloadLevel)
        .Operation("AddOneShot", &LevelController::AddOneShot)
        .Operation("UpdateLevelScenes", &LevelController::UpdateLevelScenes);
    ComponentRegistry::Register<LevelRoot>("LevelRoot");
    ComponentRegistry::Register<LevelGoal>("LevelGoal");
    ComponentRegistry::Register<SaveManager>("SaveManager").Operation("ResetSave", &SaveManager::ResetSave);
    // Keeps its own once-only flag, so running this registration again adds no second option check
    // or start-up hook.
    ChosenLevel::Register();
}
