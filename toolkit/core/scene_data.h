#pragma once
// SceneData: one group of scenes loaded together (first one becomes active).
// SceneDataList: the scene groups of a build. Both are data assets.
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/data_asset.h"
#include "toolkit/core/scene_field.h"

namespace Orvane::Core::SceneManagement {

class SceneData : public DataAsset {
public:
    SceneField _transitionScene;  // authored data; no game code reads it
    bool _isCore = false;         // authored data; no game code reads it
    std::vector<SceneField> _scenes;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_transitionScene", _transitionScene);
        v("_isCore", _isCore);
        v("_scenes", _scenes);
    }
};

class SceneDataList : public DataAsset {
public:
    std::string _id;
    std::vector<std::shared_ptr<SceneData>> _coreScenes;
    std::vector<std::shared_ptr<SceneData>> _scenes;

    void VisitFields(platform::FieldVisitor& v) override {
        v("_id", _id);
        v("_coreScenes", _coreScenes);
        v("_scenes", _scenes);
    }
};

}  // namespace Orvane::Core::SceneManagement
