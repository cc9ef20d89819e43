#pragma once
// The render pipeline: runs one camera's frame through a render context,
// placing the features' passes around the built-in steps:
//   Clear, BeforeRendering passes, Shadows, BeforeOpaques passes, Opaques,
//   AfterOpaques / BeforeTransparents passes, Transparents, the rest.
// Settings (assets/settings/renderer.json):
//   {"features": [{"type": "BackgroundRenderFeature", "name": "Background", "active": true,
//                  "settings": {...}}],
//    "shadows": {"enabled": true, "resolution": 2048, "distance": 60, "softness": 1.0,
//                "depthBias": 0.001, "normalBias": 0.03}}
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/renderer_feature.h"

namespace platform {

class Mesh;

struct ShadowSettings {
    bool enabled = true;
    int resolution = 2048;     // shadow map texels per side
    float distance = 60.0f;    // metres from the camera that receive shadows
    float softness = 1.0f;     // filter radius in texels
    float depthBias = 0.001f;  // in shadow-map depth units
    float normalBias = 0.03f;  // metres along the surface normal
};

class RenderPipeline {
public:
    // Replaces features and shadow settings from a file or JSON; on any error nothing
    // changes, the error (file, feature and field) is logged and false is returned.
    bool LoadSettings(const std::string& path);
    bool ApplySettings(const nlohmann::json& settings, std::string_view where);

    // Adds a feature and calls its Create().
    RendererFeature& AddFeature(std::unique_ptr<RendererFeature> feature);
    void RemoveFeatures() { _features.clear(); }
    // Calls Create() on every feature again, so changed settings take effect.
    void RecreateFeatures();
    RendererFeature* FindFeature(std::string_view name) const;
    const std::vector<std::unique_ptr<RendererFeature>>& Features() const { return _features; }

    const ShadowSettings& Shadows() const { return _shadows; }
    void SetShadows(const ShadowSettings& shadows) { _shadows = shadows; }

    // Renders one camera's frame: collects passes from the active features (plus
    // `extraPasses`), configures them, executes them around the built-in steps,
    // then cleans them up. An exception from a pass is logged and the frame goes on.
    void RenderCamera(RenderContext& context, const CameraData& camera,
                      const std::vector<RenderPass*>& extraPasses = {});

    // The full-screen quad mesh: clip-space -1..1, for identity matrices.
    static std::shared_ptr<const Mesh> FullscreenMesh();

private:
    std::vector<std::unique_ptr<RendererFeature>> _features;
    ShadowSettings _shadows;
    PassQueue _queue;
    std::vector<RenderPass*> _passes;  // this camera's, kept so a frame allocates nothing
};

}  // namespace platform
