#include "game/level_flow/level_file_watch.h"

#include <filesystem>

#include "game/ball/ball_controller.h"
#include "game/level_flow/chosen_level.h"
#include "game/level_flow/level_controller.h"
#include "game/level_flow/level_root.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_prefetch.h"
#include "platform/time/time.h"

namespace fs = std::filesystem;
using platform::Log;

namespace {

struct Stamp {
    fs::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
};

struct Watched {
    std::string path;  // build-list path of the level on screen
    Stamp stamp;
    double nextPoll = 0;
} g_watch;

Stamp StampOf(const std::string& path) {
    std::error_code ec;
    const std::string resolved = platform::Assets::Resolve(path);
    Stamp s;
    s.time = fs::last_write_time(resolved, ec);
    if (ec) return {};
    s.size = fs::file_size(resolved, ec);
    s.exists = !ec;
    return s;
}

// Reads and builds the file aside; on success `doc` is what was built.
bool Check(const std::string& path, nlohmann::json& doc, std::string& error) {
    auto read = platform::Assets::ReadJson(path, &error);
    if (!read) return false;
    platform::SceneLoadResult built = platform::SceneLoader::BuildFromJson(*read, path, -1);
    if (!built.scene) {
        error = built.error;
        return false;
    }
    bool hasRoot = false;
    for (platform::GameObject* root : built.scene->RootObjects()) hasRoot = hasRoot || root->GetComponent<LevelRoot>();
    if (!hasRoot) {
        error = path + ": not a level: no object at its top has a LevelRoot";
        return false;
    }
    doc = std::move(*read);
    return true;
}

}  // namespace

namespace LevelFileWatch {

void Start(const std::string& path) {
    // The file as it is before anything reads it: an edit made while the level
    // loads is then a change, seen at the first look.
    g_watch = {path, StampOf(path), 0};
    platform::FrameHooks::Add(platform::FrameStage::Services, {nullptr, "level_file_watch"}, [] {
        if (platform::Time::RealTime() < g_watch.nextPoll) return;
        g_watch.nextPoll = platform::Time::RealTime() + kPollSeconds;
        Poll();
    });
}

void Poll() {
    LevelController* controller = LevelController::Instance.GetOrNull();
    // Under a load the level on screen is changing anyway: look again next time.
    if (!controller || controller->_levelsScenes.empty() || !controller->_levelSceneLoaded || controller->IsBusy())
        return;
    const auto& entry = controller->_levelsScenes[controller->_currentLevel % controller->_levelsScenes.size()];
    const std::string path = entry._sceneField.SceneAssetPath();
    const Stamp now = StampOf(path);
    if (path != g_watch.path) {  // another level came on screen (Next): its file as it is now
        g_watch.path = path, g_watch.stamp = now;
        return;
    }
    if (now == g_watch.stamp) return;
    g_watch.stamp = now;
    // A file being written may be gone or empty for a moment; the next change is looked at again.
    nlohmann::json doc;
    std::string error;
    if (!Check(path, doc, error)) {
        error = ChosenLevel::Shown(error, path);
        Log::Error("Level file changed but cannot be played: " + error + " (the level on screen plays on)");
        platform::EventStream::Emit("level_reload", {{"path", ChosenLevel::ShownPath(path)}, {"error", error}});
        return;
    }
    platform::ScenePrefetch::Offer(path, std::move(doc));
    // The attempt on screen ends without a level end: no analytics, no ad.
    if (BallController::Instance) BallController::Instance->OnLevelEnd(false);
    controller->LoadLevel(controller->_currentLevel, true);
    Log::Info("Level file " + ChosenLevel::ShownPath(path) + " changed: reloading the level");
    platform::EventStream::Emit("level_reload", {{"path", ChosenLevel::ShownPath(path)}});
}

}  // namespace LevelFileWatch
