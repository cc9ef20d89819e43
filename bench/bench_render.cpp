// Time per frame for 500 lit boxes with shadows, rendered offscreen (540 x 960,
// Mesa llvmpipe: "CPU" is the engine thread, "Time" includes the software GPU), with
// the draw-call count (goal: at most 20).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_system.h"
#include "platform/scene/scene_manager.h"

using namespace platform;

namespace {

// Writes a small scene file for the camera, sun and floor, loads it, then adds the boxes in code.
// A failed load returns false before any box is created, and the benchmark is then skipped.
bool BuildScene() {
    const auto path = std::filesystem::temp_directory_path() / "quellix-bench-render.json";
    // The stream is a temporary that dies at the end of this statement, so the file is flushed and
    // closed before LoadSceneNow reads it.
    std::ofstream(path) << R"({"objects": [
        {"id": 1, "name": "Camera", "transform": {"position": [0, 14, -26], "rotation": [28, 0, 0]},
         "components": [{"type": "Camera", "_isMain": true}]},
        {"id": 2, "name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "DirectionalLight"}]},
        {"id": 3, "name": "Floor", "transform": {"scale": [3, 1, 3]},
         "components": [{"type": "MeshRenderer", "_mesh": "Plane", "_material": {"shader": "Lit"}}]}]})";
    if (!SceneManager::LoadSceneNow(path.string())) return false;
    // 500 boxes sharing five materials, on a 25 x 20 grid.
    std::vector<std::shared_ptr<Material>> materials;
    for (int m = 0; m < 5; ++m) {
        auto material = std::make_shared<Material>("Lit");
        // Red rises as blue falls: m = 0 gives (0.2, 0.5, 0.9) and m = 4 gives (0.8, 0.5, 0.3).
        material->SetColor("_Color", {0.2f + 0.15f * m, 0.5f, 0.9f - 0.15f * m, 1.0f});
        materials.push_back(material);
    }
    for (int i = 0; i < 500; ++i) {
        GameObject* box = GameObject::Create("Box");
        // x runs from -12 to 12 and z from -8 to 11, with three heights in turn. Box 26 is in
        // column 1, row 1, at (-11, 1.1, -7).
        box->GetTransform().SetPosition({(i % 25) - 12.0f, 0.5f + 0.3f * (i % 3), (i / 25) - 8.0f});
        box->GetTransform().SetLocalScale(glm::vec3(0.6f));
        auto* renderer = box->AddComponent<MeshRenderer>();
        renderer->SetMesh("Cube");
        // Each material goes to 100 boxes. As 25 is a multiple of 5, all boxes of one grid column
        // share a material.
        renderer->SetSharedMaterial(materials[i % 5]);
    }
    return true;
}

void BM_Render500LitBoxesWithShadows(benchmark::State& state) {
    Log::SetQuiet(true);
    // The scene file names its components by type, so they are registered before BuildScene loads
    // it.
    RegisterRenderComponents();
    std::string error;
    // The order matters: BuildScene runs only once Init has succeeded.
    if (!RenderSystem::Init({.width = 540, .height = 960, .offscreen = true}, error) || !BuildScene()) {
        state.SkipWithError(("no offscreen renderer: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        RenderSystem::RenderCameras();
        RenderSystem::FlushSprites();
        RenderSystem::Present();
    }
    // These are the counts of the last frame, not an average. Nothing moves between frames, and
    // they are read before Shutdown.
    const RenderStats stats = RenderSystem::LastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["instances"] = stats.instances;
    std::printf("500 lit boxes with shadows: %d draw calls (%d for shadows), goal at most 20\n", stats.drawCalls,
                stats.shadowDrawCalls);
    SceneManager::Reset();
    RenderSystem::Shutdown();
}
BENCHMARK(BM_Render500LitBoxesWithShadows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
