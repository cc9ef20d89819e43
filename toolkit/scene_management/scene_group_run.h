#pragma once
// `quellix run GROUP.json`: a data-asset file of type "SceneData" is loaded
// through the scene orchestrator, whose phases show on the events stream.
#include <string>

#include "platform/app/app.h"

namespace Orvane::SceneManagement {

platform::App::RunFile RunSceneGroupFile(const std::string& path, std::string& error);

}  // namespace Orvane::SceneManagement
