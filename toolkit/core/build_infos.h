#pragma once
// BuildInfos: the identity of a build (changeset, preset, machine, number,
// scene groups), carried as authored data. BuildInfosData: a field-less data asset.
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/core/build_type_preset.h"
#include "toolkit/core/data_asset.h"
#include "toolkit/core/scene_data.h"

namespace Orvane::BuildPipeline {

class BuildInfos : public Core::DataAsset {
public:
    int32_t _changeset = -1;
    Core::Build::BuildTypePreset _preset = Core::Build::BuildTypePreset::None;
    std::string _buildMachine = "HAND";
    int32_t _buildId = -1;
    std::shared_ptr<Core::SceneManagement::SceneDataList> _sceneList;

    // Back to the values of a new record.
    void ClearBuildInfos();
    // The record of the running build: a new record carrying the preset it was built with.
    static std::shared_ptr<BuildInfos> ThisBuild();

    void VisitFields(platform::FieldVisitor& v) override {
        v("_changeset", _changeset);
        v("_preset", _preset);
        v("_buildMachine", _buildMachine);
        v("_buildId", _buildId);
        v("_sceneList", _sceneList);
    }
};

class BuildInfosData : public Core::DataAsset {};

}  // namespace Orvane::BuildPipeline
