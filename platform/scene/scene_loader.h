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

class SceneLoader {
public:
    // Reads and builds `path`; the scene is not loaded yet (no life-cycle calls).
    static SceneLoadResult Build(const std::string& path, int buildIndex);
    static SceneLoadResult BuildFromJson(const nlohmann::json& doc, const std::string& path, int buildIndex);
    // Integrates a built scene's objects: Awake and OnEnable in hierarchy order.
    static void Activate(Scene& scene);
};

}  // namespace platform
