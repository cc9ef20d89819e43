#pragma once
// SceneOrchestrator::SceneOperation: one load or unload of a group, handed
// to the caller, who may keep it. It reports each phase change on the
// events stream as {"kind": "scene_operation", "group", "phase", "progress"}.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/async_operation.h"
#include "toolkit/scene_management/scene_orchestrator.h"

namespace Orvane::SceneManagement {

class SceneOrchestrator::SceneOperation {
public:
    enum class Phase : int32_t { Loading = 0, WaitingForActivation = 1, Activating = 2, Init = 3, Unloading = 4 };
    using Callback = std::function<void(SceneOperation&)>;
    using AsyncOperationPtr = std::shared_ptr<platform::AsyncOperation>;

    SceneOperation(std::shared_ptr<SceneData> group, Phase phase);

    // Lets every waiting load activate (absent ones skipped); then Activating.
    void ActivateScenes();
    // 0..1: loads count up to ready for activation; unloads are the mean
    // progress of those still under way; 1 once nothing is left to wait for.
    float CurrentProgression() const;

    Phase CurrentPhase() const { return _phase; }
    bool IsDone() const { return _isDone; }
    const std::shared_ptr<SceneData>& RelatedScenes() const { return _relatedScenes; }
    const std::vector<AsyncOperationPtr>& AsyncOperations() const { return _asyncOperations; }
    const std::vector<AsyncOperationPtr>& WaitingSceneActivationOperations() const {
        return _waitingSceneActivationOperations;
    }
    // The group's file, or "" for a group made in code.
    std::string GroupName() const;
    static const char* PhaseName(Phase phase);

private:
    friend class SceneOrchestrator;
    void SetPhase(Phase phase);
    void Emit() const;
    // This operation's share, from 0 to 1, of a completion estimate.
    float Completion() const;

    Phase _phase;
    std::shared_ptr<SceneData> _relatedScenes;
    std::vector<AsyncOperationPtr> _asyncOperations;
    std::vector<AsyncOperationPtr> _waitingSceneActivationOperations;
    Callback _onSceneLoadedCallback;
    Callback _onSceneActivatedCallback;
    Callback _onSceneUnloadedCallback;
    bool _isDone = false;
    int _loadCount = 0;                      // loads started, for the progress of a load
    std::shared_ptr<SceneOperation> _after;  // an unload waits for this load of its group
    bool _delayStarted = false;
};

}  // namespace Orvane::SceneManagement
