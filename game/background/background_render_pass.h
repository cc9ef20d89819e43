#pragma once
// BackgroundRenderPass: covers the whole viewport with one material, drawn in
// clip space, then gives the camera its own matrices back.
#include <memory>

#include "platform/render/material.h"
#include "platform/render/render_pass.h"

class BackgroundRenderPass : public platform::RenderPass {
public:
    static constexpr const char* kProfilerTag = "CustomBackgroundPass";  // command-list name

    BackgroundRenderPass() : RenderPass(kProfilerTag) {}

    // Records one full-screen quad with `_material`; nothing when it is missing.
    void Execute(platform::RenderContext& context, const platform::CameraData& camera) override;

    std::shared_ptr<const platform::Material> _material;
};
