#pragma once
// SaveManager: every read and write of the key-value store. Each write is
// followed by a write of the store to storage.
//   "LEVEL", "MAX_LEVEL"  level progress (default 0)
//   "VIBRATION"           on when exactly 1 (default 0)
//   "CAM_SHAKE"           on when exactly 1 (default 1)
//   "STARS_<n>"           the best stars (0 to 3) earned at level entry n; a
//                         save from before stars has none, so every level reads 0
//   "PIECES_MET"          the kinds of piece of levels won, one bit each (default 0)
#include <string>

#include "platform/core/component.h"

class SaveManager : public platform::Component {
public:
    // LevelController::Instance's current and highest level into the store.
    static void SaveLevel();
    // LevelController::Instance's current and highest level from the store.
    static void LoadLevel();

    static bool LoadVibrations();
    static void SaveVibrations(bool enabled);
    static bool LoadShake();
    static void SaveShake(bool enabled);
    static bool LoadSound();
    static void SaveSound(bool enabled);
    static int LoadPiecesMet();
    static void SavePiecesMet(int kinds);

    // The best stars of level entry `slot` (0 to 3; a stored value outside that is logged and clamped).
    static int LoadStars(int slot);
    // Writes `stars` for level entry `slot` and saves.
    static void SaveStars(int slot, int stars);
    static std::string StarsKey(int slot) { return kStarsKeyPrefix + std::to_string(slot); }

    // Forgets every key of the store and writes it (a button's call).
    void ResetSave();

    static constexpr const char* kLevelKey = "LEVEL";
    static constexpr const char* kMaxLevelKey = "MAX_LEVEL";
    static constexpr const char* kVibrationKey = "VIBRATION";
    static constexpr const char* kCamShakeKey = "CAM_SHAKE";
    static constexpr const char* kSoundKey = "SOUND";
    static constexpr const char* kStarsKeyPrefix = "STARS_";
    static constexpr int kMaxStars = 3;
    static constexpr const char* kPiecesMetKey = "PIECES_MET";
};
