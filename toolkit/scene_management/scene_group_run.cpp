#include "toolkit/scene_management/scene_group_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/scene_management/scene_orchestrator.h"

namespace Orvane::SceneManagement {

platform::App::RunFile RunSceneGroupFile(const std::string& path, std::string& error) {
    using platform::App;
    std::string readError;
    auto doc = platform::Assets::ReadJson(path, &readError);
    // Not ours unless it says it is a scene group; the scene loader reports anything else.
    if (!doc || !doc->is_object() || doc->value("type", nlohmann::json()) != "SceneData") return App::RunFile::NotMine;
    auto group = Core::DataAssets::Load<SceneData>(path, &error);
    if (!group) return App::RunFile::Failed;
    if (group->_scenes.empty()) {
        error = path + ": _scenes: a scene group lists at least one scene";
        return App::RunFile::Failed;
    }
    // `run` takes any file: the group's scenes join the build list for this run.
    auto build = platform::SceneManager::BuildList();
    for (const auto& field : group->_scenes)
        if (std::find(build.begin(), build.end(), field.SceneAssetPath()) == build.end())
            build.push_back(field.SceneAssetPath());
    platform::SceneManager::SetBuildList(std::move(build));
    SceneOrchestrator::Instance()->LoadSceneData(group, nullptr, nullptr);
    return App::RunFile::Started;
}

}  // namespace Orvane::SceneManagement
