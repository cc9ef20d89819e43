/*
 * Keeps the build list, the loaded scenes and a queue of load and unload requests that Advance
 * works through. The async calls check their arguments and queue a request; Advance builds a load
 * in one pass and activates it in a later one, while LoadSceneNow does both at once. Either way a
 * scene is marked loaded, added to _loaded and made active if none is, before its objects are
 * activated and the event goes out. Unloading runs through UnloadNow, which Reset also uses to
 * clear everything.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/event_stream.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_prebuild.h"
#include "platform/scene/scene_prefetch.h"

namespace platform {

// A queued request. A load that succeeds passes through Advance at least twice: the first pass
// fills built, a later one moves the scene to _loaded. An unload uses only op and target.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind;
    std::shared_ptr<AsyncOperation> op;
    std::string path;
    int buildIndex = -1;
    std::unique_ptr<Scene> built;  // a load that has been read, waiting for activation
    bool read = false;
    Scene* target = nullptr;  // unload
};

bool SceneManager::LoadBuildList(const std::string& path) {
    std::string error;
    auto doc = Assets::ReadJson(path, &error);
    if (!doc) {
        Log::Error("Build list " + error);
        return false;
    }
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        Log::Error("Build list " + path + ": scenes: expected a list of scene paths");
        return false;
    }
    // Collected apart from _build, so a fault in any entry leaves the list in use as it was.
    std::vector<std::string> paths;
    for (auto& s : (*doc)["scenes"]) {
        if (!s.is_string()) {
            Log::Error("Build list " + path + ": scenes: every entry must be a path");
            return false;
        }
        // A missing scene would only show when the game reaches it, so every one is checked now.
        std::string scene = s.get<std::string>();
        std::string error;
        if (!Assets::ReadText(scene, &error, FileKind::Json)) {
            Log::Error("Build list " + path + ": scenes: " + scene + ": " + error);
            return false;
        }
        paths.push_back(std::move(scene));
    }
    _build = std::move(paths);
    return true;
}

// Unlike LoadBuildList, takes the paths without checking that they can be read. Loads already
// queued keep their own copy of path and index.
void SceneManager::SetBuildList(std::vector<std::string> paths) { _build = std::move(paths); }

int SceneManager::BuildIndexOf(const std::string& path) {
    auto it = std::find(_build.begin(), _build.end(), path);
    return it == _build.end() ? -1 : static_cast<int>(it - _build.begin());
}

// The forms a scene path takes besides the build list's own: without the
// asset folder and the extension, or without the extension.
static std::vector<std::string> PathForms(const std::string& path) {
    // Main, Main.json and assets/Main each get assets/Main.json as a second form. The path as
    // given comes first, so an exact match wins.
    std::vector<std::string> forms{path};
    const bool hasExtension = path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    const bool hasFolder = path.rfind("assets/", 0) == 0;
    if (!hasExtension) forms.push_back(hasFolder ? path + ".json" : "assets/" + path + ".json");
    else if (!hasFolder) forms.push_back("assets/" + path);
    return forms;
}

int SceneManager::ResolveBuildIndex(const std::string& path) {
    for (const std::string& form : PathForms(path))
        if (int index = BuildIndexOf(form); index >= 0) return index;
    return -1;
}

// Only queues the request; the scene is built in Advance, so a bad file shows in the operation and
// not here. A null result means that the index was refused.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_build.size())) {
        Log::Error("Cannot load scene: build index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto p = std::make_shared<Pending>();
    p->kind = Pending::Kind::Load;
    p->op = std::make_shared<AsyncOperation>();
    p->path = _build[buildIndex];
    p->buildIndex = buildIndex;
    _pending.push_back(p);
    return p->op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path) {
    int index = ResolveBuildIndex(path);
    if (index < 0) {
        Log::Error("Cannot load scene '" + path + "': it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

static void EmitScene(const char* kind, const Scene& s) {
    EventStream::Emit(kind, {{"path", s.Path()}, {"build_index", s.BuildIndex()}});
}

// A scene built ahead (Prefetch) is finished and taken; any other is built now.
static SceneLoadResult BuildScene(const std::string& path, int buildIndex) {
    SceneLoadResult result;
    if (!ScenePrebuild::Take(path, result)) result = SceneLoader::Build(path, buildIndex);
    return result;
}

Scene* SceneManager::LoadSceneNow(const std::string& path, int buildIndex) {
    // A path outside the build list is allowed here and gets index -1. Only the exact spelling is
    // looked up, without the forms ResolveBuildIndex tries.
    auto result = BuildScene(path, buildIndex < 0 ? BuildIndexOf(path) : buildIndex);
    if (!result.scene) {
        Log::Error(result.error);
        return nullptr;
    }
    Scene* scene = result.scene.get();
    scene->SetLoaded(true);
    _loaded.push_back(std::move(result.scene));
    // Set before the objects wake, like the entry in _loaded, so that their code can already find
    // the scene through the look-ups here.
    if (!_active) _active = scene;
    SceneLoader::Activate(*scene);
    EmitScene("scene_loaded", *scene);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene) {
        Log::Error("Cannot unload a scene: none was given (or it is not loaded)");
        return nullptr;
    }
    auto owned = std::find_if(_loaded.begin(), _loaded.end(), [&](auto& s) { return s.get() == scene; });
    // The second test also refuses the persistent scene, which is marked loaded but is not in
    // _loaded.
    if (!scene->IsLoaded() || owned == _loaded.end()) {
        Log::Error("Cannot unload scene '" + scene->Path() + "': it is not loaded");
        return nullptr;
    }
    for (auto& p : _pending)
        if (p->kind == Pending::Kind::Unload && p->target == scene) {
            Log::Error("Cannot unload scene '" + scene->Path() + "': it is already being unloaded");
            return nullptr;
        }
    auto p = std::make_shared<Pending>();
    p->kind = Pending::Kind::Unload;
    p->op = std::make_shared<AsyncOperation>();
    p->target = scene;
    _pending.push_back(p);
    return p->op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene) {
        Log::Error("Cannot unload scene at build index " + std::to_string(buildIndex) + ": no such scene is loaded");
        return nullptr;
    }
    return UnloadSceneAsync(scene);
}
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& path) {
    for (const std::string& form : PathForms(path))
        if (Scene* scene = GetSceneByPath(form)) return UnloadSceneAsync(scene);
    Log::Error("Cannot unload scene '" + path + "': no scene of that path is loaded");
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(const std::string& path) {
    for (auto& s : _loaded)
        if (s->Path() == path) return s.get();
    return nullptr;
}
Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : _loaded)
        if (s->BuildIndex() == buildIndex) return s.get();
    return nullptr;
}
Scene* SceneManager::GetActiveScene() { return _active; }
bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->IsLoaded()) return false;
    _active = scene;
    return true;
}
Scene* SceneManager::GetSceneAt(int index) {
    return index >= 0 && index < static_cast<int>(_loaded.size()) ? _loaded[index].get() : nullptr;
}
// Made on first use and kept out of _loaded, so the look-ups by path or index do not return it and
// unload requests cannot remove it; Reset does.
Scene* SceneManager::PersistentScene() {
    if (!_persistent) {
        _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        _persistent->SetLoaded(true);
    }
    return _persistent.get();
}
std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> out;
    for (auto& s : _loaded) out.push_back(s.get());
    if (_persistent) out.push_back(_persistent.get());
    return out;
}

// An object made while a scene is torn down (a singleton read or a Create in
// OnDestroy) must not end up in the scene about to be freed while it sits in
// the world's lists: the scene stops being loaded and active first, so such
// an object goes to the new active scene (or the persistent one), and one
// made inside the dying scene stays out of every list.
static void UnloadNow(std::vector<std::unique_ptr<Scene>>& loaded, Scene* scene, Scene*& active) {
    // The scene must be in the list; both callers see to that.
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](auto& s) { return s.get() == scene; });
    // Keeps the scene alive to the end of the function: its objects are destroyed and its path is
    // emitted after it has left the list.
    std::unique_ptr<Scene> gone = std::move(*it);
    loaded.erase(it);
    if (active == scene) active = loaded.empty() ? nullptr : loaded.front().get();
    scene->SetLoaded(false);
    World::DestroyAll(scene->RootObjects());
    EmitScene("scene_unloaded", *scene);
}

void SceneManager::Advance() {
    // Requests made while advancing wait for the next frame.
    auto pending = _pending;
    std::vector<std::shared_ptr<Pending>> keep;
    bool blocked = false;  // loads integrate in request order
    for (auto& p : pending) {
        if (p->kind == Pending::Kind::Unload) {
            // A target that has already gone still counts as unloaded. Unloads do not wait behind
            // a load that is held back.
            if (std::any_of(_loaded.begin(), _loaded.end(), [&](auto& s) { return s.get() == p->target; }))
                UnloadNow(_loaded, p->target, _active);
            p->op->_progress = 1;
            p->op->_done = true;
            continue;
        }
        // Building does not depend on blocked, so a load queued behind a held one is still read.
        // With A and B queued together and both allowed to activate, one pass builds both and the
        // next activates A, then B.
        if (!p->read) {
            p->read = true;
            auto result = BuildScene(p->path, p->buildIndex);
            if (!result.scene) {
                Log::Error(result.error);
                // A failed load leaves blocked alone, so it does not hold up the loads behind it.
                p->op->_failed = true;
                p->op->_error = result.error;
                p->op->_progress = 1;
                p->op->_done = true;
                continue;
            }
            p->built = std::move(result.scene);
            p->op->_progress = 0.9f;
            keep.push_back(p);
            blocked = true;
            continue;
        }
        // Once one load waits, those after it wait too, even when they are ready.
        if (blocked || !p->op->_allowActivation) {
            blocked = true;
            keep.push_back(p);
            continue;
        }
        Scene* scene = p->built.get();
        scene->SetLoaded(true);
        _loaded.push_back(std::move(p->built));
        if (!_active) _active = scene;
        SceneLoader::Activate(*scene);
        // Marked done only after the scene's objects have been activated, so whoever waits on the
        // operation finds them awake.
        p->op->_progress = 1;
        p->op->_done = true;
        EmitScene("scene_loaded", *scene);
    }
    // Keep requests that arrived during this pass.
    for (auto& p : _pending)
        if (std::find(pending.begin(), pending.end(), p) == pending.end()) keep.push_back(p);
    // Kept requests stand before those made during this pass, which preserves the order in which
    // they were asked for.
    _pending = std::move(keep);
    ScenePrebuild::Step();  // scenes asked for ahead make their next objects
}

// An index outside the list is ignored without a log line, unlike in LoadSceneAsync.
void SceneManager::Prefetch(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < int(_build.size())) ScenePrebuild::Start(_build[size_t(buildIndex)], buildIndex);
}

// Includes loads held back from activation, but not scenes being built ahead.
bool SceneManager::Busy() { return !_pending.empty(); }

void SceneManager::Reset() {
    // Goes first, which also lets go of scenes that were built but not yet activated.
    _pending.clear();
    ScenePrebuild::Clear();
    ScenePrefetch::Clear();
    while (!_loaded.empty()) UnloadNow(_loaded, _loaded.back().get(), _active);
    if (_persistent) {
        // Comes after the other scenes, as their OnDestroy code may have put new objects into the
        // persistent one.
        _persistent->SetLoaded(false);
        World::DestroyAll(_persistent->RootObjects());
        _persistent.reset();
    }
    _active = nullptr;
    World::ClearDelayedDestroys();
    World::FlushDestroys();
}

}  // namespace platform
