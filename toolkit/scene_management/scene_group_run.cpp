#include "toolkit/scene_management/scene_group_run.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/scene/scene_manager.h"
#include "toolkit/scene_management/scene_orchestrator.h"

namespace Orvane::SceneManagement {
namespace {
// The group's loads, kept so the run can fail when one of its scenes did.
std::vector<SceneOrchestrator::SceneOperation::AsyncOperationPtr> g_loads;
}  // namespace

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
    // `run` takes any file: the group's scenes join the build list for this
    // run, each checked now so a missing one fails the run before it starts.
    auto build = platform::SceneManager::BuildList();
    for (size_t i = 0; i < group->_scenes.size(); ++i) {
        const std::string scene = SceneOrchestrator::PlatformPath(group->_scenes[i]);
        if (!platform::Assets::ReadText(scene, &readError, platform::FileKind::Json)) {
            error = path + ": _scenes[" + std::to_string(i) + "]: " + scene + ": " + readError;
            return App::RunFile::Failed;
        }
        // Prefabs beside a scene named by its absolute path may be read too.
        if (scene[0] == '/') platform::Assets::AllowFolder(std::filesystem::path(scene).parent_path().string());
        if (std::find(build.begin(), build.end(), scene) == build.end()) build.push_back(scene);
    }
    platform::SceneManager::SetBuildList(std::move(build));
    auto op = SceneOrchestrator::Instance()->LoadSceneData(group, nullptr, nullptr);
    g_loads = op ? op->AsyncOperations() : decltype(g_loads){};
    static bool once = false;
    if (!once) {
        once = true;
        // A scene that is there but cannot be built fails the run at its end.
        App::AddFinishHook([] {
            bool ok = true;
            for (const auto& load : g_loads) ok = ok && !(load && load->Failed());
            g_loads.clear();
            return ok;
        });
    }
    return App::RunFile::Started;
}

}  // namespace Orvane::SceneManagement
