/*
 * Runs a level's life as a chain of coroutines: the start sequence picks an index, a load swaps
 * scenes behind the cover, and an end check then watches the objects until a win or a loss.
 * Requests from outside pass through StartLoad or AddOneShot, which refuse while either of their
 * two coroutine handles is set. _currentLevel counts on without wrapping, so lookups by it in
 * _levelsScenes go through SceneSlot. _levelEntities ties the load to the check: the load empties
 * it, and the check starts only after it has been filled again.
 */
#include "game/level_flow/level_controller.h"

#include <string>

#include <nlohmann/json.hpp>

#include "game/ball/ball_controller.h"
#include "game/boot/transition_controller.h"
#include "game/camera/camera_controller.h"
#include "game/level_flow/chosen_level.h"
#include "game/level_flow/level_progress.h"
#include "game/level_flow/save_manager.h"
#include "game/level_objects/entity.h"
#include "game/progress/level_numbers.h"
#include "platform/audio/audio_source.h"
#include "platform/core/event_stream.h"
#include "platform/core/log.h"
#include "platform/render/particle_system.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/analytics.h"
#include "platform/services/services_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using platform::Log;
using platform::NextFrame;
using platform::Ref;
using platform::Routine;
using platform::SceneManager;

namespace {

// Frames between sampling the objects and acting on the sample; this wait is also what makes each
// pass of the check loop yield.
constexpr int kFramesBeforeDecision = 6;
constexpr double kLossDelay = 1.5;

// A cosmetic reference the scene forgot: say which one and go on.
template <class T, class F>
void IfSet(const Ref<T>& ref, const char* field, F&& use) {
    if (T* target = ref.GetOrNull()) use(*target);
    else Log::Warning(std::string("LevelController: ") + field + " is not set in the scene");
}

// `level` is the raw index, counted from 0 and not wrapped: with 10 entries, the third level of
// the second round is sent as 12.
void SendAnalytics(const char* name, int level) {
    platform::ServicesSystem::Analytics().CustomEvent(name, {{"Level", level}});
}

}  // namespace

void LevelController::Awake() { Instance = this; }

void LevelController::Start() {
    CheckLevelEntries();
    StartRoutine(StartSequence());
}

// The saved index is read first because a level chosen on the command line replaces it. StartIndex
// may also append an entry to _levelsScenes, so it has to run before the load looks the index up.
Routine LevelController::StartSequence() {
    SaveManager::LoadLevel();
    // play --level N or --level-file FILE: that level first, whatever was saved.
    if (ChosenLevel::Active()) _currentLevel = ChosenLevel::StartIndex(*this);
    // StartLoad refuses a negative index, which would leave the game with no level at all. An
    // index past the end needs no such repair, since SceneSlot wraps it.
    if (_currentLevel < 0) {
        Log::Warning("LevelController: the saved level " + std::to_string(_currentLevel) +
                     " is not a level index; starting at the first level");
        _currentLevel = 0;
    }
    // After a refusal, for example with an empty level list, no load was started here and there is
    // nothing to wait for.
    if (!StartLoad(_currentLevel, true)) co_return;
    co_await _loadLevelCoroutine;
}

// With 5 entries, index 7 plays entry 2. Callers must rule out an empty list (remainder by zero)
// and a negative index (the remainder would be negative too); StartLoad does both.
int LevelController::SceneSlot(int index) const {
    // Past the end the levels come round again, so an old save or the last
    // level's Next always has a scene to play; the index itself keeps counting.
    return index % static_cast<int>(_levelsScenes.size());
}

bool LevelController::StartLoad(int index, bool previousLevelWin) {
    // Tested before anything is stopped: a refused load leaves the level as it plays.
    if (index < 0 || _levelsScenes.empty()) {
        Log::Info("LevelController: there is no level " + std::to_string(index) + " to load; ignored");
        return false;
    }
    // Two loads side by side would both load the next scene and leave a copy
    // behind; a load under a one-more-shot would end the level twice.
    if (IsBusy()) {
        Log::Info("LevelController: " + BusyWith() + "; load of level " + std::to_string(index) + " ignored");
        return false;
    }
    // Keeping the handle is what makes IsLoading true, and so what turns away further requests
    // until the load is over.
    _loadLevelCoroutine = StartRoutine(LoadLevelCoroutine(index, previousLevelWin));
    return true;
}

void LevelController::LoadLevel(int index, bool previousLevelWin) { StartLoad(index, previousLevelWin); }

void LevelController::NextLevel() { StartLoad(_currentLevel + 1, true); }

// StartLoad's result is tested before IsBusy because a load that was just accepted makes the
// controller busy as well. The index loaded is the current one, so the level end below carries the
// same number whether or not the load has already begun.
void LevelController::ReloadLevel() {
    // Refused under a load or a one-more-shot: that one ends the level already.
    if (!StartLoad(_currentLevel, false) && IsBusy()) return;
    RaiseLevelEnd(false);
    SendAnalytics("ReloadLevel", _currentLevel);
}

// Leaves the scene and its objects as they lie; only the ball and the end check start afresh. The
// analytics event is sent only for an accepted request.
void LevelController::AddOneShot() {
    if (IsBusy()) {
        Log::Info("LevelController: " + BusyWith() + "; one more shot ignored");
        return;
    }
    _oneShotCoroutine = StartRoutine(AddOneShotCoroutine());
    SendAnalytics("WatchAdd", _currentLevel);
}

bool LevelController::StartOver() {
    if (IsBusy()) {
        Log::Info("LevelController: " + BusyWith() + "; starting over ignored");
        return false;
    }
    // Cleared only once the busy test has passed, so a request refused there keeps the highest
    // level. The load raises _maxLevel only to a larger index, so level 0 leaves it at 0.
    _maxLevel = 0;
    return StartLoad(0, true);
}

// Meaningful only while IsBusy holds: whatever is not a load is reported as a one-more-shot.
std::string LevelController::BusyWith() const {
    return IsLoading() ? "a level is loading already" : "a one-more-shot is starting already";
}

// The order of packs decides the level indices, and an empty pack entry takes up none: packs of 3
// levels, an empty entry and 4 levels give 7 entries, the last pack starting at index 3.
void LevelController::UpdateLevelScenes() {
    std::vector<LevelScene> scenes;
    for (auto& pack : _levelPacks) {
        if (!pack) {
            Log::Warning("LevelController: _levelPacks holds an empty entry; skipped");
            continue;
        }
        scenes.insert(scenes.end(), pack->_levelsScenes.begin(), pack->_levelsScenes.end());
    }
    _levelsScenes = std::move(scenes);
}

void LevelController::RaiseLevelEnd(bool win) {
    platform::EventStream::Emit("level_end", {{"win", win}, {"level", _currentLevel}});
    _onLevelEnd.Invoke(win);
}

// Works in a fixed order: cover, unload, reset, load, set up, save, wait for the objects, uncover,
// start the check. The old check is stopped first, or it could announce an end for the level that
// is being replaced.
Routine LevelController::LoadLevelCoroutine(int index, bool previousLevelWin) {
    if (_currentLevelCoroutine) StopRoutine(_currentLevelCoroutine);

    IfSet(_transitionSound, "_transitionSound", [](auto& s) { s.Play(); });
    co_await TransitionController::Instance->SetTransitionVisible(true, previousLevelWin);

    // Taken now because _levelSceneLoaded is cleared a few lines below, while the way back after a
    // failed load still needs to know.
    const bool hadLevel = _levelSceneLoaded && _currentLevel >= 0;
    if (_currentLevel != -1 && _levelSceneLoaded) {
        if (_currentLevel >= 0) {
            auto path = _levelsScenes[SceneSlot(_currentLevel)]._sceneField.SceneAssetPath();
            // The unload may give no operation to wait for; the flag below is cleared either way.
            if (auto op = SceneManager::UnloadSceneAsync(SceneManager::GetSceneByPath(path))) co_await op;
        }
        _levelSceneLoaded = false;
    }

    // What was playing: the way back when the new level's scene cannot be loaded.
    const int previousLevel = hadLevel ? _currentLevel : -1;
    const int previousMax = _maxLevel;
    // Has to come before the new scene loads. Left filled, the old objects would satisfy the wait
    // further down at once; emptied later, it could wipe out what the new scene had handed over.
    _levelEntities.reset();
    _currentLevel = index;
    if (_maxLevel < index) _maxLevel = index;
    _levelBlocked = false;
    IfSet(_winGroup, "_winGroup", [](auto& g) { g.SetActive(false); });
    IfSet(_looseGroup, "_looseGroup", [](auto& g) { g.SetActive(false); });
    IfSet(_levelWinParticles, "_levelWinParticles", [](auto& p) {
        p.Stop(true);
        p.Clear(true);
    });

    // A load can fail in two ways, by not starting (null, with the reason in `failure`) or by an
    // operation that ends in an error. Both end up in `failure`, and an empty string means the
    // scene is in.
    std::string failure;
    if (auto op = LoadLevelScene(index, failure)) {
        co_await op;
        if (op->Failed()) failure = op->Error();
    }
    if (!failure.empty()) {
        // Nothing is saved before a level is in, so the saved level and progress stay as they were.
        _maxLevel = previousMax;
        // Going back makes sense only to a different level: when a reload of index 4 fails,
        // loading 4 again would ask for the same scene.
        const bool back = previousLevel >= 0 && previousLevel != index;
        Log::Error("LevelController: level " + std::to_string(index + 1) + " did not load (" + failure + "); " +
                   (back ? "back to level " + std::to_string(previousLevel + 1) : "no level to play"));
        if (back) {
            _currentLevel = previousLevel;
            // Reused for the second attempt. If that one succeeds, the code falls through to the
            // common set-up below with _currentLevel back at the previous level.
            failure.clear();
            if (auto op = LoadLevelScene(previousLevel, failure)) {
                co_await op;
                if (op->Failed()) failure = op->Error();
            }
        }
        // _levelSceneLoaded stays false on this way out, so the next load skips the unload, and no
        // end check is started.
        if (!back || !failure.empty()) {
            // Nothing to play: the cover goes and the menus stay, to choose another level.
            co_await TransitionController::Instance->SetTransitionVisible(false, previousLevelWin);
            co_return;
        }
    }

    _levelSceneLoaded = true;
    ShowLevelNumbers();
    IfSet(_progressionBar, "_progressionBar", [](auto& bar) { bar.SetFillAmount(0.0f); });
    BallController::Instance->ResetBall();
    CameraController::Instance->ResetCamera();
    co_await NextFrame();

    SaveManager::SaveLevel();
    co_await NextFrame();

    // An engaged but empty list passes too; only a missing hand-over holds the load here, with the
    // cover down and the controller busy.
    co_await platform::WaitUntil([this] { return _levelEntities.has_value(); });
    co_await NextFrame();

    IfSet(_transitionSound, "_transitionSound", [](auto& s) { s.Play(); });
    co_await TransitionController::Instance->SetTransitionVisible(false, previousLevelWin);

    // Uncovered: from here the level is played (tools time taps from this frame).
    platform::EventStream::Emit("level_start", {{"level", _currentLevel}});
    _currentLevelCoroutine = StartRoutine(CheckLevelEndCoroutine());
}

// Loads by build index, while the unload goes by scene path, so an entry whose two halves disagree
// would load one scene and look for another to unload. CheckLevelEntries warns of such entries at
// start.
std::shared_ptr<platform::AsyncOperation> LevelController::LoadLevelScene(int index, std::string& failure) {
    const LevelScene& level = _levelsScenes[SceneSlot(index)];
    auto op = SceneManager::LoadSceneAsync(level._index);
    if (!op) failure = level._sceneField.SceneAssetPath() + " is not in the build list";
    return op;
}

// Each pass samples all objects, waits, then decides on that sample. The coroutine ends at the
// first win or loss, so one check announces at most one level end; a load or a one-more-shot can
// stop it at any wait.
Routine LevelController::CheckLevelEndCoroutine() {
    while (true) {
        bool isResolved = BallController::Instance->IsResolved(_consideredFallenTransform);
        bool isFinished = true;
        bool isFailed = false;
        if (!_levelEntities) co_return;

        // A copy, because the coroutine sleeps between sampling and its last use of the list, and
        // _levelEntities can be emptied on its own.
        _checkedEntities.assign(_levelEntities->begin(), _levelEntities->end());
        const auto& entities = _checkedEntities;
        for (const auto& entity : entities) {
            // One invalid object is enough to deny the win. With no objects at all isFinished
            // stays true, and the level counts as won after the wait.
            if (!entity->IsValid(_consideredFallenTransform)) isFinished = false;
            if (entity->LevelFailed(_consideredFallenTransform)) isFailed = true;
            bool resolved = entity->IsResolved(_consideredFallenTransform);  // asked of every object, every time
            isResolved = isResolved && resolved;
        }
        const float fill = LevelProgress(entities, _consideredFallenTransform);
        IfSet(_progressionBar, "_progressionBar", [fill](auto& bar) { bar.SetFillAmount(fill); });

        for (int i = 0; i < kFramesBeforeDecision; ++i) co_await NextFrame();

        // Tested before the loss, so a sample that is both finished and failed, or finished and at
        // rest, is a win.
        if (isFinished) {
            RaiseLevelEnd(true);
            IfSet(_winAudio, "_winAudio", [](auto& s) { s.Play(); });
            IfSet(_levelWinParticles, "_levelWinParticles", [](auto& p) { p.Play(true); });
            IfSet(_winGroup, "_winGroup", [](auto& g) { g.SetActive(true); });
            SendAnalytics("LevelWin", _currentLevel);
            co_return;
        }
        if (isFailed || isResolved) {
            // Set only for a failed object, not for coming to rest short of the goal; it is what
            // LevelBlocked reports.
            if (isFailed) _levelBlocked = true;
            co_await platform::WaitSeconds(kLossDelay);
            // Blocks went on falling while the loss was waited for: the lose screen shows where they ended.
            const float last = LevelProgress(_checkedEntities, _consideredFallenTransform);
            IfSet(_progressionBar, "_progressionBar", [last](auto& bar) { bar.SetFillAmount(last); });
            RaiseLevelEnd(false);
            IfSet(_looseAudio, "_looseAudio", [](auto& s) { s.Play(); });
            IfSet(_looseGroup, "_looseGroup", [](auto& g) { g.SetActive(true); });
            SendAnalytics("LevelLose", _currentLevel);
            co_return;
        }
    }
}

Routine LevelController::AddOneShotCoroutine() {
    // One check at a time: a second one-more-shot replaces the first one's check.
    if (_currentLevelCoroutine) StopRoutine(_currentLevelCoroutine);
    // The groups and the ball change only once the cover is in place, and the new check starts
    // only after it has gone, so it never judges a covered level.
    co_await TransitionController::Instance->SetTransitionVisible(true, true);
    IfSet(_winGroup, "_winGroup", [](auto& g) { g.SetActive(false); });
    IfSet(_looseGroup, "_looseGroup", [](auto& g) { g.SetActive(false); });
    BallController::Instance->ResetBall();
    co_await TransitionController::Instance->SetTransitionVisible(false, true);
    // Kept as the current check, so that the next load stops it like any other.
    _currentLevelCoroutine = StartRoutine(CheckLevelEndCoroutine());
}

void LevelController::ShowLevelNumbers() {
    // Later rounds show the level's own number and say which round it is.
    const int count = static_cast<int>(_levelsScenes.size());
    const int round = LevelNumbers::Round(_currentLevel, count);
    IfSet(_currentLevelLabel, "_currentLevelLabel",
          [&](auto& t) { t.SetText(std::to_string(LevelNumbers::Shown(_currentLevel, count))); });
    IfSet(_nextLevelLabel, "_nextLevelLabel",
          [&](auto& t) { t.SetText(std::to_string(LevelNumbers::Shown(_currentLevel + 1, count))); });
    // This label is optional, so it is looked up without IfSet and its warning. The badge is also
    // switched off explicitly, since starting over from a later round would otherwise leave it
    // showing.
    if (platform::GameObject* badge = _roundLabel.GetOrNull()) {
        if (auto* label = badge->GetComponentInChildren<platform::Text>(true); label && round > 1)
            label->SetText(LevelNumbers::Localized("ROUND", round));
        badge->SetActive(round > 1);
    }
}

// Only warns and changes nothing. The range is tested first because the comparison after it
// indexes the build list.
void LevelController::CheckLevelEntries() const {
    const auto& build = SceneManager::BuildList();
    for (size_t i = 0; i < _levelsScenes.size(); ++i) {
        const LevelScene& level = _levelsScenes[i];
        std::string path = level._sceneField.SceneAssetPath();
        if (level._index < 0 || level._index >= static_cast<int>(build.size()))
            Log::Warning("LevelController: level " + std::to_string(i) + " names build index " +
                         std::to_string(level._index) + ", which the build list does not have");
        else if (build[level._index] != path)
            Log::Warning("LevelController: level " + std::to_string(i) + " names scene " + path +
                         " but build index " + std::to_string(level._index) + " is " + build[level._index]);
    }
}

// Lists the editor-set fields only; the run-time state is left out and appears in DumpState
// instead.
void LevelController::VisitFields(platform::FieldVisitor& v) {
    v("_consideredFallenTransform", _consideredFallenTransform);
    v("_levelPacks", _levelPacks);
    v("_levelsScenes", _levelsScenes);
    v("_currentLevelLabel", _currentLevelLabel);
    v("_nextLevelLabel", _nextLevelLabel);
    v("_progressionBar", _progressionBar);
    v("_winGroup", _winGroup);
    v("_looseGroup", _looseGroup);
    v("_winAudio", _winAudio);
    v("_looseAudio", _looseAudio);
    v("_transitionSound", _transitionSound);
    v("_levelWinParticles", _levelWinParticles);
    v("_roundLabel", _roundLabel);
}

void LevelController::DumpState(nlohmann::json& out) const {
    out["currentLevel"] = _currentLevel;
    out["maxLevel"] = _maxLevel;
    out["levelSceneLoaded"] = _levelSceneLoaded;
    out["levelBlocked"] = _levelBlocked;
    out["loading"] = IsLoading();
    out["oneMoreShot"] = static_cast<bool>(_oneShotCoroutine);
    out["checking"] = static_cast<bool>(_currentLevelCoroutine);
    // Null means the objects have not been handed over yet, which is different from 0, a level
    // without objects.
    out["levelEntities"] = _levelEntities ? nlohmann::json(_levelEntities->size()) : nlohmann::json(nullptr);
    // What the bar would show now (it is set only while the level is checked).
    out["progress"] = _levelEntities ? nlohmann::json(LevelProgress(*_levelEntities, _consideredFallenTransform))
                                     : nlohmann::json(nullptr);
}
