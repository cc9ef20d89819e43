/*
 * Makes the scene orchestrator known by name and hooks scene-group files into the app's run
 * command.
 */
#include "toolkit/scene_management/scene_management_registry.h"

#include "platform/app/app.h"
#include "platform/scene/component_registry.h"
#include "toolkit/scene_management/scene_group_run.h"
#include "toolkit/scene_management/scene_orchestrator.h"

namespace Orvane::SceneManagement {

void RegisterSceneManagement() {
    platform::ComponentRegistry::Register<SceneOrchestrator>("SceneOrchestrator");
    // The static flag lets repeated calls add the run-file handler just once.
    static bool once = false;
    if (!once) platform::App::AddRunFileHandler(&RunSceneGroupFile), once = true;
}

}  // namespace Orvane::SceneManagement
