#pragma once
// BackgroundRenderFeature: the renderer feature that owns the background pass.
// The pass copies `_settings` when the pipeline creates the feature, so a later
// change of the settings shows only after RenderPipeline::RecreateFeatures().
#include <memory>

#include "game/background/background_render_pass.h"
#include "game/background/background_render_settings.h"
#include "platform/render/renderer_feature.h"

class BackgroundRenderFeature : public platform::RendererFeature {
public:
    static constexpr const char* kTypeName = "BackgroundRenderFeature";

    // A new pass with the event and material of `_settings`.
    void Create() override;
    // Queues the pass for every camera's frame.
    void AddRenderPasses(platform::PassQueue& renderer, const platform::CameraData& camera) override;

    BackgroundRenderPass* Pass() const { return _backgroundRenderPass.get(); }

    BackgroundRenderSettings _settings;

private:
    std::unique_ptr<BackgroundRenderPass> _backgroundRenderPass;
};
