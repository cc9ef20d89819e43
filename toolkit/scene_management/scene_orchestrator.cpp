/*
 * Runs loads and unloads of scene groups as small state machines. Load and unload requests only
 * start the engine's work and queue an operation; Update must then run each frame to move it on,
 * since Advance does the polling, changes phase and calls the caller's callbacks. Loads and
 * unloads share one queue, so an unload can find an unfinished load of the same group and wait for
 * it. A load leaves its activating phase through a delayed real-time call rather than through
 * Advance itself.
 */
#include "toolkit/scene_management/scene_orchestrator.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/core/invoke/invoke_helper.h"
#include "toolkit/managed_behaviour/managed_behaviour_orchestrator.h"

namespace Orvane::SceneManagement {
namespace {

using Operation = SceneOrchestrator::SceneOperation;
using Phase = Operation::Phase;
using platform::SceneManager;

// Real time, so a paused game (time scale 0) still finishes its loads.
constexpr float kActivationDelay = 0.5f;


// Removes, from the last entry to the first, the entries that pass `gone`.
template <class F>
void RemoveWhere(std::vector<Operation::AsyncOperationPtr>& list, F gone) {
    // Going backwards keeps the indices still to visit valid after an erase. Entries therefore
    // reach `gone` in reverse: if A, B and C all pass in one call, a predicate that collects them
    // gets C, B, A.
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i)
        if (gone(list[i])) list.erase(list.begin() + i);
}

void StartUnloads(Operation& op, std::vector<Operation::AsyncOperationPtr>& into) {
    using Orvane::SceneManagement::SceneOrchestrator;
    for (const auto& field : op.RelatedScenes()->_scenes) {
        // Caught per scene, so one that can't be unloaded is logged and the rest of the group
        // still unloads. If none can be started, `into` gains nothing and the operation finishes
        // on its next Advance.
        try {
            auto unload = SceneManager::UnloadSceneAsync(SceneOrchestrator::PlatformPath(field));
            if (!unload) throw std::runtime_error("scene " + SceneOrchestrator::PlatformPath(field) + " is not loaded");
            into.push_back(std::move(unload));
        } catch (const std::exception& e) {
            platform::Log::Exception(e, "Unloading scene group " + op.GroupName());
        }
    }
}

}  // namespace

std::string SceneOrchestrator::PlatformPath(const Core::SceneManagement::SceneField& field) {
    const std::string& path = field.ScenePath();
    return !path.empty() && path[0] == '/' ? path : field.SceneAssetPath();
}

SceneOrchestrator::SceneOperationPtr SceneOrchestrator::LoadSceneData(const std::shared_ptr<SceneData>& toLoad,
                                                                      std::function<void(SceneOperation&)> onLoaded,
                                                                      std::function<void(SceneOperation&)> onActivated) {
    if (!toLoad) {
        platform::Log::Error("SceneOrchestrator: no scene group to load");
        return nullptr;
    }
    // A group loaded twice is listed twice; an unload takes out one entry, the earliest.
    _currentLoadedScenes.push_back(toLoad);
    auto op = std::make_shared<SceneOperation>(toLoad, Phase::Loading);
    if (!onLoaded) onLoaded = [](SceneOperation& o) { o.ActivateScenes(); };
    op->_onSceneLoadedCallback = std::move(onLoaded);
    op->_onSceneActivatedCallback = std::move(onActivated);
    for (const auto& field : toLoad->_scenes) op->_asyncOperations.push_back(SceneManager::LoadSceneAsync(PlatformPath(field)));
    // Held back straight after the requests, so that no scene activates while others in the group
    // are still being read. Null entries stay in the list and are counted in `_loadCount`; Advance
    // later treats them as ready.
    for (auto& a : op->_asyncOperations)
        if (a) a->SetAllowSceneActivation(false);
    op->_loadCount = static_cast<int>(op->_asyncOperations.size());
    _currentSceneOperations.push_back(op);
    op->Emit();
    return op;
}

SceneOrchestrator::SceneOperationPtr SceneOrchestrator::UnloadSceneData(const std::shared_ptr<SceneData>& toUnload,
                                                                        std::function<void(SceneOperation&)> onUnloaded) {
    if (!toUnload) {
        platform::Log::Error("SceneOrchestrator: no scene group to unload");
        return nullptr;
    }
    if (auto it = std::find(_currentLoadedScenes.begin(), _currentLoadedScenes.end(), toUnload);
        it != _currentLoadedScenes.end())
        _currentLoadedScenes.erase(it);
    auto op = std::make_shared<SceneOperation>(toUnload, Phase::Unloading);
    op->_onSceneUnloadedCallback = std::move(onUnloaded);
    // A load of the same group still under way would bring its scenes back
    // after the unload: unload them once that load has finished.
    for (auto it = _currentSceneOperations.rbegin(); it != _currentSceneOperations.rend(); ++it)
        if ((*it)->_relatedScenes == toUnload && (*it)->_phase != Phase::Unloading && !(*it)->_isDone) {
            // The wait lasts until that load is done, so a group its caller holds before
            // activation must still be activated before its unload can start.
            op->_after = *it;
            break;
        }
    if (!op->_after) StartUnloads(*op, op->_asyncOperations);
    _currentSceneOperations.push_back(op);
    op->Emit();
    return op;
}

void SceneOrchestrator::Update() {
    // Newest first; operations started by callbacks are appended and wait for the next frame.
    for (int k = static_cast<int>(_currentSceneOperations.size()) - 1; k >= 0; --k) {
        // A copy of the pointer, because a callback may append to the vector and reallocate it
        // while the operation is being advanced.
        SceneOperationPtr op = _currentSceneOperations[k];
        Advance(*op);
        if (op->_isDone) {
            auto it = std::find(_currentSceneOperations.begin(), _currentSceneOperations.end(), op);
            if (it != _currentSceneOperations.end()) _currentSceneOperations.erase(it);
        }
    }
}

void SceneOrchestrator::Advance(SceneOperation& op) {
    auto finish = [&](const SceneOperation::Callback& callback) {
        // Set before the callback runs, so an unload of this group requested inside it doesn't
        // wait on this finished load.
        op._isDone = true;
        op.Emit();
        if (callback) callback(op);
    };
    switch (op._phase) {
        case Phase::Loading:
            // Ready scenes move to the waiting list at progress 0.9, where a load held back from
            // activation stops. With 0.9, 0.95 and 0.4, two move and the phase stays Loading until
            // the third follows.
            RemoveWhere(op._asyncOperations, [&](const auto& a) {
                if (a && a->Progress() < 0.9f) return false;
                op._waitingSceneActivationOperations.push_back(a);
                return true;
            });
            if (op._asyncOperations.empty()) {
                op.SetPhase(Phase::WaitingForActivation);
                if (op._onSceneLoadedCallback) op._onSceneLoadedCallback(op);
            }
            break;
        case Phase::WaitingForActivation:
        case Phase::Activating:
            RemoveWhere(op._waitingSceneActivationOperations, [](const auto& a) { return !a || a->IsDone(); });
            // The phase doesn't change until the delayed call fires, so later frames come through
            // here again; `_delayStarted` keeps them from scheduling it twice. A group with no
            // scenes passes too, without setting an active scene.
            if (op._waitingSceneActivationOperations.empty() && !op._delayStarted) {
                op._delayStarted = true;
                const auto& scenes = op._relatedScenes->_scenes;
                if (!scenes.empty()) SceneManager::SetActiveScene(SceneManager::GetSceneByPath(PlatformPath(scenes[0])));
                // The delayed call needs shared ownership to keep the operation alive until it
                // fires, and Advance has only a reference, so the owning pointer is looked up in
                // the queue.
                SceneOperationPtr keep;
                for (auto& o : _currentSceneOperations)
                    if (o.get() == &op) keep = o;
                (void)Core::InvokeHelper::InvokeRealtime(Core::Callback::From([keep] {
                                                       if (keep && !keep->_isDone) keep->SetPhase(Phase::Init);
                                                   }),
                                                   kActivationDelay);
            }
            break;
        case Phase::Init:
            if (ManagedBehaviour::ManagedBehaviourOrchestrator::Instance()->IsDoneInitializingEveryone())
                finish(op._onSceneActivatedCallback);
            break;
        case Phase::Unloading:
            // Newest first means this unload is advanced before the older load it waits for, so it
            // sees the load done one frame after that load finishes. Clearing `_after` lets the
            // load go and makes the unloads start only once.
            if (op._after) {
                if (!op._after->_isDone) break;
                op._after = nullptr;
                StartUnloads(op, op._asyncOperations);
            }
            RemoveWhere(op._asyncOperations, [](const auto& a) { return !a || a->IsDone(); });
            if (op._asyncOperations.empty()) finish(op._onSceneUnloadedCallback);
            break;
    }
}

float SceneOrchestrator::GetSceneOperationCompletion(const std::vector<SceneOperationPtr>& operations) {
    if (operations.empty()) return 0;
    float sum = 0;
    for (auto& op : operations)
        if (op) sum += op->Completion();
    // Null entries add nothing but still count in the divisor: 1, 0.5 and a null give 1.5 / 3 =
    // 0.5.
    return sum / static_cast<float>(operations.size());
}

bool SceneOrchestrator::IsPotentiallyLoaded(const SceneData& sceneData) {
    for (const auto& field : sceneData._scenes) {
        const std::string path = PlatformPath(field);
        bool found = false;
        // Matches on path alone, so a group that names one scene twice is satisfied by a single
        // loaded copy.
        for (int i = 0; i < SceneManager::SceneCount() && !found; ++i) found = SceneManager::GetSceneAt(i)->Path() == path;
        if (!found) return false;
    }
    return true;
}

}  // namespace Orvane::SceneManagement
