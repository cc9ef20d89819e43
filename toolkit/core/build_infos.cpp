#include "toolkit/core/build_infos.h"

namespace Orvane::BuildPipeline {

void BuildInfos::ClearBuildInfos() {
    _changeset = -1;
    _preset = Core::Build::BuildTypePreset::None;
    _buildId = -1;
    _sceneList = nullptr;
    _buildMachine = "HAND";
}

}  // namespace Orvane::BuildPipeline
