#pragma once

namespace Orvane::SceneManagement {

// Registers the scene orchestrator component and lets `quellix run` take a
// scene-group file.
void RegisterSceneManagement();

}  // namespace Orvane::SceneManagement
