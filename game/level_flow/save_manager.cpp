/*
 * Maps progress, settings, stars and met pieces to integer keys in the services' key-value store.
 * Loads supply a default for a missing key, and each save writes the store out at once. The level
 * pair moves directly between the store and LevelController::Instance, so that controller must
 * exist before either call.
 */
#include "game/level_flow/save_manager.h"

#include "game/level_flow/chosen_level.h"
#include "game/level_flow/level_controller.h"
#include "platform/core/log.h"
#include "platform/services/services_system.h"
#include "platform/storage/key_value_store.h"

using platform::ServicesSystem;

void SaveManager::SaveLevel() {
    // A level chosen on the command line is a trial: the player's progress stays.
    if (ChosenLevel::Active()) return;
    auto& store = ServicesSystem::Store();
    // Both level keys are set before the single Save, so they are written out together.
    store.SetInt(kLevelKey, LevelController::Instance->_currentLevel);
    store.SetInt(kMaxLevelKey, LevelController::Instance->_maxLevel);
    store.Save();
}

void SaveManager::LoadLevel() {
    auto& store = ServicesSystem::Store();
    LevelController::Instance->_currentLevel = store.GetInt(kLevelKey, 0);
    LevelController::Instance->_maxLevel = store.GetInt(kMaxLevelKey, 0);
}

// Any stored value other than 1 reads as off, and so does a missing key.
bool SaveManager::LoadVibrations() { return ServicesSystem::Store().GetInt(kVibrationKey, 0) == 1; }

void SaveManager::SaveVibrations(bool enabled) {
    ServicesSystem::Store().SetInt(kVibrationKey, enabled ? 1 : 0);
    ServicesSystem::Store().Save();
}

// The default of 1 keeps the shake on until the player turns it off.
bool SaveManager::LoadShake() { return ServicesSystem::Store().GetInt(kCamShakeKey, 1) == 1; }

void SaveManager::SaveShake(bool enabled) {
    ServicesSystem::Store().SetInt(kCamShakeKey, enabled ? 1 : 0);
    ServicesSystem::Store().Save();
}

bool SaveManager::LoadSound() { return ServicesSystem::Store().GetInt(kSoundKey, 1) == 1; }

void SaveManager::SaveSound(bool enabled) {
    ServicesSystem::Store().SetInt(kSoundKey, enabled ? 1 : 0);
    ServicesSystem::Store().Save();
}

int SaveManager::LoadStars(int slot) {
    // A value outside the range is corrected only in the result, not in the store: 7 reads as 3,
    // -2 as 0.
    const int stored = ServicesSystem::Store().GetInt(StarsKey(slot), 0);
    if (stored >= 0 && stored <= kMaxStars) return stored;
    platform::Log::Warning("SaveManager: " + StarsKey(slot) + " holds " + std::to_string(stored) +
                           ", not 0 to 3 stars; read as " + std::to_string(stored < 0 ? 0 : kMaxStars));
    return stored < 0 ? 0 : kMaxStars;
}

void SaveManager::SaveStars(int slot, int stars) {
    // Overwrites what is stored without comparing or clamping, so the caller decides whether
    // `stars` is the best result.
    ServicesSystem::Store().SetInt(StarsKey(slot), stars);
    ServicesSystem::Store().Save();
}

int SaveManager::LoadPiecesMet() { return ServicesSystem::Store().GetInt(kPiecesMetKey, 0); }

void SaveManager::SavePiecesMet(int kinds) {
    ServicesSystem::Store().SetInt(kPiecesMetKey, kinds);
    ServicesSystem::Store().Save();
}

void SaveManager::ResetSave() {
    // Later loads fall back to their defaults: level 0, vibration off, shake and sound on. Values
    // already held by LevelController are not touched.
    ServicesSystem::Store().DeleteAll();
    ServicesSystem::Store().Save();
}
