#pragma once
// LevelScene: one level entry, its scene by path (to find and unload it once
// loaded) and by build index (to load it). Both must name the same scene.
//   { "_sceneField": {"_scenePath": "scenes/levels/level_01"}, "_index": 2 }
#include <cstdint>

#include "toolkit/core/scene_field.h"

class LevelScene {
public:
    Orvane::Core::SceneManagement::SceneField _sceneField;
    int32_t _index = 0;

    void VisitFields(platform::FieldVisitor& v) {
        v("_sceneField", _sceneField);
        v("_index", _index);
    }
};
