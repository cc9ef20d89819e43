#pragma once
// LevelController: plays the levels in order. Each level is its own scene,
// loaded beside the game scene behind the transition cover; the controller
// resets ball and camera, saves the level index, waits for the level's
// LevelRoot to hand over its objects, then checks every six frames whether
// the level is won (every object valid) or lost (an object that had to stay
// fell, or everything came to rest short of the goal).
//
// Past the last level the list comes round again: level index n plays the
// scene of entry n % count, while saves and analytics keep n itself; the
// labels show entry n % count's number and, from the second round on,
// _roundLabel says which round it is.
// While a load or a one-more-shot is starting, other requests are refused.
//
// Every level end is announced through _onLevelEnd (true for a win, false for
// a loss or a reload) and on the events stream as "level_end".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level_flow/level_pack.h"
#include "game/level_flow/level_scene.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

namespace platform {
class AsyncOperation;
class AudioSource;
class Image;
class ParticleSystem;
class Text;
}  // namespace platform
class Entity;

class LevelController : public platform::Component {
public:
    // The controller of the game scene, set on creation.
    static inline platform::Ref<LevelController> Instance;

    // Whether the last loss came from an object that had to stay and fell.
    bool LevelBlocked() const { return _levelBlocked; }
    // Loads level `index` behind the transition (win or lose picture on the cover).
    void LoadLevel(int index, bool previousLevelWin);
    // The level after the current one.
    void NextLevel();
    // The current level again, announced as a level end without a win.
    void ReloadLevel();
    // One more launch on the level as it lies (after a rewarded video).
    void AddOneShot();
    // Rebuilds _levelsScenes from _levelPacks, pack after pack (authoring).
    void UpdateLevelScenes();
    // Back to level 0 with the highest level forgotten (after a progress reset).
    bool StartOver();
    // True while a level load is running.
    bool IsLoading() const { return static_cast<bool>(_loadLevelCoroutine); }
    // True while a load or a one-more-shot is on its way (the screen is or gets covered).
    bool IsBusy() const { return IsLoading() || static_cast<bool>(_oneShotCoroutine); }

    void Awake() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

    // Editor-set.
    platform::Ref<platform::Transform> _consideredFallenTransform;  // its world height is the fall line
    std::vector<std::shared_ptr<LevelPack>> _levelPacks;
    std::vector<LevelScene> _levelsScenes;                           // index = level index
    platform::Ref<platform::Text> _currentLevelLabel;
    platform::Ref<platform::Text> _nextLevelLabel;
    platform::Ref<platform::Image> _progressionBar;
    platform::Ref<platform::GameObject> _winGroup;
    platform::Ref<platform::GameObject> _looseGroup;
    platform::Ref<platform::AudioSource> _winAudio;
    platform::Ref<platform::AudioSource> _looseAudio;
    platform::Ref<platform::AudioSource> _transitionSound;
    platform::Ref<platform::ParticleSystem> _levelWinParticles;
    platform::Ref<platform::GameObject> _roundLabel;  // optional; shown, with its text, from the second round

    // Run-time state.
    // The loaded level's objects; empty optional from the scene swap until LevelRoot hands them over.
    std::optional<std::vector<platform::Ref<Entity>>> _levelEntities;
    std::vector<platform::Ref<Entity>> _checkedEntities;  // the check's copy, kept so it does not allocate
    bool _levelSceneLoaded = false;
    bool _levelBlocked = false;
    platform::RoutineHandle _currentLevelCoroutine;  // the running level-end check
    platform::Event<bool> _onLevelEnd;
    int32_t _currentLevel = 0;
    int32_t _maxLevel = 0;

private:
    // The entry of _levelsScenes that level `index` plays (index >= 0, list not empty).
    int SceneSlot(int index) const;
    // What keeps the controller busy, for the log.
    std::string BusyWith() const;
    // Starts a load unless the index is negative or the controller is busy (then logs and returns false).
    bool StartLoad(int index, bool previousLevelWin);
    platform::Routine StartSequence();
    platform::Routine LoadLevelCoroutine(int index, bool previousLevelWin);
    // Starts loading the scene of level `index`; null, with `failure` saying why, when it cannot start.
    std::shared_ptr<platform::AsyncOperation> LoadLevelScene(int index, std::string& failure);
    platform::Routine CheckLevelEndCoroutine();
    platform::Routine AddOneShotCoroutine();
    // Raises _onLevelEnd and writes "level_end" to the events stream.
    void RaiseLevelEnd(bool win);
    void CheckLevelEntries() const;
    void ShowLevelNumbers();

    platform::RoutineHandle _loadLevelCoroutine;
    platform::RoutineHandle _oneShotCoroutine;  // cover, reset, uncover; its check runs as the current one
};
