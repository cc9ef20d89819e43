#include "game/level_flow/level_controller.h"
#include "game/level_flow/level_goal.h"
#include "game/level_flow/level_root.h"
#include "game/level_flow/piece_card.h"
#include "game/level_flow/save_manager.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<LevelController> kLevelController("LevelController", [](auto& type) {
    type.Operation("NextLevel", &LevelController::NextLevel)
        .Operation("ReloadLevel", &LevelController::ReloadLevel)
        .Operation("AddOneShot", &LevelController::AddOneShot)
        .Operation("UpdateLevelScenes", &LevelController::UpdateLevelScenes);
});
const platform::ComponentRegistrar<LevelRoot> kLevelRoot("LevelRoot");
const platform::ComponentRegistrar<LevelGoal> kLevelGoal("LevelGoal");
const platform::ComponentRegistrar<PieceCard> kPieceCard("PieceCard");
const platform::ComponentRegistrar<SaveManager> kSaveManager("SaveManager", [](auto& type) {
    type.Operation("ResetSave", &SaveManager::ResetSave);
});
}  // namespace
