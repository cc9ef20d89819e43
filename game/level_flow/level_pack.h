#pragma once
// LevelPack: an authored group of level entries (a data asset file).
//   { "type": "LevelPack", "_levelsScenes": [ {...}, {...} ] }
#include <vector>

#include "game/level_flow/level_scene.h"
#include "toolkit/core/data_asset.h"

class LevelPack : public Orvane::Core::DataAsset {
public:
    std::vector<LevelScene> _levelsScenes;

    void VisitFields(platform::FieldVisitor& v) override { v("_levelsScenes", _levelsScenes); }
};
