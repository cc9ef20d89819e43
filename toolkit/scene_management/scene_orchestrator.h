#pragma once
// SceneOrchestrator: loads and unloads groups of scenes (SceneData) in
// phases. A load holds every scene back from activation until all are read,
// then (by default at once, or when the caller says so) activates them,
// makes the group's first scene the active scene and finishes once the
// update orchestrator has initialised every behaviour the scenes brought.
//
//   auto op = SceneOrchestrator::Instance()->LoadSceneData(group, nullptr,
//       [](SceneOrchestrator::SceneOperation& op) { /* activated and initialised */ });
//   float shown = SceneOrchestrator::GetSceneOperationCompletion({op});
#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/scene_data.h"
#include "toolkit/core/standalone_singleton.h"

namespace Orvane::SceneManagement {

using Core::SceneManagement::SceneData;

class SceneOrchestrator : public Core::StandaloneSingleton<SceneOrchestrator> {
public:
    class SceneOperation;
    using SceneOperationPtr = std::shared_ptr<SceneOperation>;

    // Starts loading a group; with no `onLoaded` the group activates as soon
    // as every scene is ready. Null (logged) for a null group.
    SceneOperationPtr LoadSceneData(const std::shared_ptr<SceneData>& toLoad,
                                    std::function<void(SceneOperation&)> onLoaded,
                                    std::function<void(SceneOperation&)> onActivated);
    SceneOperationPtr UnloadSceneData(const std::shared_ptr<SceneData>& toUnload,
                                      std::function<void(SceneOperation&)> onUnloaded);

    // 0..1 over the operations, each weighing the same, for a loading display.
    static float GetSceneOperationCompletion(const std::vector<SceneOperationPtr>& operations);
    // Every scene of the group is among the loaded scenes (true for no scenes).
    static bool IsPotentiallyLoaded(const SceneData& sceneData);
    // The path the engine loads a group's scene by and the loaded scene
    // reports: its asset path, or an absolute `_scenePath` as written (a
    // group run from a folder of its own).
    static std::string PlatformPath(const Core::SceneManagement::SceneField& field);

    // Groups asked to load and not yet asked to unload, in request order.
    const std::vector<std::shared_ptr<SceneData>>& CurrentLoadedScenes() const { return _currentLoadedScenes; }
    const std::vector<SceneOperationPtr>& CurrentSceneOperations() const { return _currentSceneOperations; }

    // Advances every operation under way, newest first.
    void Update() override;

private:
    void Advance(SceneOperation& op);

    std::vector<std::shared_ptr<SceneData>> _currentLoadedScenes;
    std::vector<SceneOperationPtr> _currentSceneOperations;
};

}  // namespace Orvane::SceneManagement

#include "toolkit/scene_management/scene_operation.h"
