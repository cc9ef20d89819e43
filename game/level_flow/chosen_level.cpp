#include "game/level_flow/chosen_level.h"

#include <filesystem>

#include "game/level_flow/level_controller.h"
#include "game/level_flow/level_file_watch.h"
#include "game/level_flow/level_root.h"
#include "platform/app/app.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"

namespace fs = std::filesystem;
using platform::App;
using platform::AppOptions;

namespace {

constexpr int kFirstLevelBuildIndex = 2;  // 0 boot, 1 game

std::string g_file;  // the chosen file's build path, once checked

// The levels of the build list (the scenes after boot and game).
int LevelCount() {
    if (platform::SceneManager::BuildList().empty()) platform::SceneManager::LoadBuildList();
    return std::max(0, static_cast<int>(platform::SceneManager::BuildList().size()) - kFirstLevelBuildIndex);
}

bool CheckNumber(const AppOptions& o, std::string& error) {
    if (o.level <= 0) return true;
    const int count = LevelCount();
    if (count == 0 || o.level <= count) return true;  // no build list: its own error comes later
    error = "--level: there is no level " + std::to_string(o.level) + "; the game has levels 1 to " +
            std::to_string(count);
    return false;
}

// The file builds as a scene, with a LevelRoot at its top: else the game would
// wait behind the cover for a level that never comes.
bool CheckFile(const AppOptions& o, std::string& error) {
    if (o.levelFile.empty()) return true;
    g_file = ChosenLevel::BuildPath(o.levelFile);
    // Prefabs beside the file may be read, as for `run`.
    platform::Assets::AllowFolder(fs::absolute(o.levelFile).parent_path().string());
    platform::SceneLoadResult built = platform::SceneLoader::Build(g_file, -1);
    if (!built.scene) {
        error = ChosenLevel::Shown(built.error, g_file);
        return false;
    }
    for (platform::GameObject* root : built.scene->RootObjects())
        if (root->GetComponent<LevelRoot>()) return true;
    error = o.levelFile + ": not a level: no object at its top has a LevelRoot";
    return false;
}

}  // namespace

namespace ChosenLevel {

void Register() {
    // The app keeps its checks for good: add them once however often units register.
    static bool added = false;
    if (added) return;
    added = true;
    App::AddOptionsCheck(CheckNumber);
    App::AddStartupHook([](const AppOptions& o, std::string& error) {
        if (!CheckFile(o, error)) return false;
        if (!Active() || o.backend == platform::BackendKind::Headless) return true;
        const auto& build = platform::SceneManager::BuildList();
        if (!o.levelFile.empty()) LevelFileWatch::Start(g_file);
        else if (o.level + 1 < static_cast<int>(build.size())) LevelFileWatch::Start(build[o.level + 1]);
        return true;
    });
}

bool Active() {
    const AppOptions& o = App::Options();
    return o.command == "play" && (o.level > 0 || !o.levelFile.empty());
}

int StartIndex(LevelController& controller) {
    const AppOptions& o = App::Options();
    if (o.level > 0) return o.level - 1;
    const std::string file = g_file.empty() ? BuildPath(o.levelFile) : g_file;
    for (size_t i = 0; i < controller._levelsScenes.size(); ++i)
        if (controller._levelsScenes[i]._sceneField.SceneAssetPath() == file) return static_cast<int>(i);
    std::vector<std::string> build = platform::SceneManager::BuildList();
    int index = platform::SceneManager::BuildIndexOf(file);
    if (index < 0) {
        build.push_back(file);
        platform::SceneManager::SetBuildList(build);
        index = static_cast<int>(build.size()) - 1;
    }
    // A scene entry names its file without "assets/" and ".json".
    LevelScene entry;
    entry._sceneField = Orvane::Core::SceneManagement::SceneField(file.substr(7, file.size() - 12));
    entry._index = index;
    controller._levelsScenes.push_back(entry);
    return static_cast<int>(controller._levelsScenes.size()) - 1;
}

std::string BuildPath(const std::string& file) {
    std::error_code ec;
    const fs::path assets = fs::absolute(fs::path(platform::Assets::Root()) / "assets", ec).lexically_normal();
    fs::path relative = fs::absolute(file, ec).lexically_normal().lexically_relative(assets);
    if (relative.empty()) relative = fs::path(file);
    return "assets/" + relative.generic_string();
}

std::string ShownPath(const std::string& buildPath) {
    if (buildPath.rfind("assets/../", 0) != 0) return buildPath;
    return fs::path(platform::Assets::Resolve(buildPath)).lexically_normal().string();
}

std::string Shown(std::string text, const std::string& buildPath) {
    const std::string shown = ShownPath(buildPath);
    for (size_t at = text.find(buildPath); at != std::string::npos; at = text.find(buildPath, at + shown.size()))
        text.replace(at, buildPath.size(), shown);
    return text;
}

}  // namespace ChosenLevel
