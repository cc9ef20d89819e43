/*
 * Resets a build record to its defaults and makes the record of the running build.
 */
#include "toolkit/core/build_infos.h"

#include "toolkit/core/build/scripting_symbols.h"

namespace Orvane::BuildPipeline {

void BuildInfos::ClearBuildInfos() {
    _changeset = -1;
    _preset = Core::Build::BuildTypePreset::None;
    _buildId = -1;
    _sceneList = nullptr;
    _buildMachine = "HAND";
}

std::shared_ptr<BuildInfos> BuildInfos::ThisBuild() {
    auto infos = std::make_shared<BuildInfos>();
    // Only the preset is filled in: changeset and build id stay -1, the machine "HAND" and the
    // scene list null.
    infos->_preset = Core::Build::ThisBuildPreset();
    return infos;
}

}  // namespace Orvane::BuildPipeline
