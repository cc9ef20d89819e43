#pragma once
// SceneManager: the build list and additive, asynchronous scene loading.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/async_operation.h"
#include "platform/scene/scene.h"

namespace platform {

struct BuildEntry {
    std::string path;  // "assets/scenes/game.json"
};

class SceneManager {
public:
    // Reads assets/build.json ({"scenes": ["assets/scenes/boot.json", ...]}).
    static bool LoadBuildList(const std::string& path = "assets/build.json");
    static void SetBuildList(std::vector<std::string> paths);
    static const std::vector<std::string>& BuildList() { return _build; }
    static int BuildIndexOf(const std::string& path);
    // The build list's entry for `path` as written there, or as scene data
    // names it: "scenes/level_01" for "assets/scenes/level_01.json". -1 when none.
    static int ResolveBuildIndex(const std::string& path);

    // Additive asynchronous loads; nullptr (logged) when the scene is not in
    // the build list. A path may be the build list's or the short form.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);
    // Reads and parses a scene of the build list on a worker thread ahead of
    // the load that will take it, and builds its objects (detached) a few a
    // frame meanwhile; the load itself keeps its frames (ScenePrebuild).
    static void Prefetch(int buildIndex);
    // Loads any scene file at once (the `run` command, tests); nullptr on error, logged.
    static Scene* LoadSceneNow(const std::string& path, int buildIndex = -1);

    // Asynchronous unloads; nullptr, and a log entry saying why, when the
    // unload cannot start. A path may take either form, as for loads.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& path);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetSceneByPath(const std::string& path);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int SceneCount() { return static_cast<int>(_loaded.size()); }
    static Scene* GetSceneAt(int index);
    // The scene that keeps objects across unloads.
    static Scene* PersistentScene();
    // Loaded scenes in load order, then the persistent one.
    static std::vector<Scene*> AllScenes();

    // Frame step: loads integrate, unloads finish.
    static void Advance();
    static bool Busy();
    // Unloads everything at once (tests, shutdown).
    static void Reset();

private:
    struct Pending;
    static inline std::vector<std::string> _build;
    static inline std::vector<std::unique_ptr<Scene>> _loaded;
    static inline std::unique_ptr<Scene> _persistent;
    static inline Scene* _active = nullptr;
    static inline std::vector<std::shared_ptr<Pending>> _pending;
};

// The first active, enabled component of type T over the loaded scenes
// (scenes in load order, objects in hierarchy order).
template <class T>
T* FindFirstObjectOfType();

}  // namespace platform

#include "platform/scene/find_object.inl"
