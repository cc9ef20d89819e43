#pragma once
// SceneLoader: builds the objects of a scene or prefab file, unattached to
// any loaded scene. A file with any fault builds nothing and names the fault:
// "file: object path: field: problem".
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/scene.h"

namespace platform {

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;  // null on failure
    std::string error;             // one line naming file, object path and field
};

// A scene file's build carried out a few objects at a time, so a big scene
// can be made over several frames before it is loaded. The objects stay
// detached (no life-cycle calls) until the scene is activated; a fault at any
// step drops what was built and Finish names it, as SceneLoader::Build does.
//   SceneBuild build(std::move(doc), path, index);
//   while (!build.Step(32)) { /* next frame */ }
//   SceneLoadResult result = build.Finish();
class SceneBuild {
public:
    SceneBuild(nlohmann::json doc, std::string path, int buildIndex);
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    // Builds up to `objects` more objects (at least one; a prefab copy counts
    // its objects and is made whole); true once the build is over, done or failed.
    bool Step(size_t objects);
    bool Done() const;
    // The scene once built without a fault and before Finish; null otherwise.
    Scene* Built() const;
    // Builds what is left and hands the scene over (or the error); call once.
    SceneLoadResult Finish();
    const std::string& Path() const;

private:
    friend class SceneLoader;
    struct Impl;
    struct Borrow {};
    SceneBuild(const nlohmann::json& doc, std::string path, int buildIndex, Borrow);  // the caller keeps `doc`
    explicit SceneBuild(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

class SceneLoader {
public:
    // Reads and builds `path`; the scene is not loaded yet (no life-cycle calls).
    static SceneLoadResult Build(const std::string& path, int buildIndex);
    static SceneLoadResult BuildFromJson(const nlohmann::json& doc, const std::string& path, int buildIndex);
    // Integrates a built scene's objects: Awake and OnEnable in hierarchy order.
    static void Activate(Scene& scene);
};

}  // namespace platform
