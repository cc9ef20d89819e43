#include "platform/app/app.h"
#include "platform/scene/component_registry.h"
#include "toolkit/scene_management/scene_group_run.h"
#include "toolkit/scene_management/scene_orchestrator.h"

namespace Orvane::SceneManagement {

namespace {
const platform::ComponentRegistrar<SceneOrchestrator> kSceneOrchestrator("SceneOrchestrator");
// `quellix run GROUP.json` starts a scene group.
const bool kRunsSceneGroups = (platform::App::AddRunFileHandler(&RunSceneGroupFile), true);
}  // namespace

}  // namespace Orvane::SceneManagement
