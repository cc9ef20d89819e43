#pragma once
// SceneField: a scene named in authored data. `_scenePath` is the path inside
// the asset folder without folder prefix and extension ("scenes/level_01");
// SceneAssetPath() is the path a loaded scene reports ("assets/scenes/level_01.json").
//   { "_scenePath": "scenes/level_01" }
#include <string>

#include "platform/scene/field_visitor.h"

namespace Orvane::Core::SceneManagement {

class SceneField {
public:
    // Prefix and extension of scene files on this platform.
    static constexpr const char* kAssetFolderPrefix = "assets/";
    static constexpr const char* kSceneExtension = ".json";

    SceneField() = default;
    explicit SceneField(std::string scenePath) : _scenePath(std::move(scenePath)) {}

    // The path as stored.
    const std::string& ScenePath() const { return _scenePath; }
    // Prefix + path + extension, nothing normalised: the path to find a loaded scene by.
    std::string SceneAssetPath() const { return kAssetFolderPrefix + _scenePath + kSceneExtension; }
    // The stored path, the form given to loads and unloads by path.
    operator std::string() const { return _scenePath; }

    void VisitFields(platform::FieldVisitor& v) {
        v("_sceneAsset", _sceneAsset);
        v("_scenePath", _scenePath);
    }

private:
    std::string _sceneAsset;  // the file as picked by the author; not used while the game runs
    std::string _scenePath;
};

}  // namespace Orvane::Core::SceneManagement
