#pragma once
// The GLES3 renderer: draws a RenderScene for one camera through the render
// pipeline, into the current framebuffer. Instanced: draw calls grow with
// distinct mesh + material pairs, not with objects. Needs a current GL context.
//   auto renderer = Renderer::Create();
//   renderer->RenderCamera(scene, camera, pipeline);
#include <memory>

#include "platform/render/render_context.h"
#include "platform/render/render_scene.h"

namespace platform {

class RenderPipeline;
class RenderPass;

struct RenderStats {
    int drawCalls = 0;        // every GL draw, shadows included
    int shadowDrawCalls = 0;
    int instances = 0;        // mesh instances drawn (all passes)
    int triangles = 0;
    int particles = 0;
    int gizmoDrawCalls = 0;   // at most two a frame, whatever the number of shapes
};

class Renderer {
public:
    // Compiles the built-in shaders; nullptr plus a logged error without a GL context
    // or when a shader does not compile.
    static std::unique_ptr<Renderer> Create();
    ~Renderer();

    // One camera's frame: clear, shadows, opaques, transparents, particles, with
    // the pipeline's passes (and `extraPasses`) at their events.
    void RenderCamera(const RenderScene& scene, const CameraData& camera, RenderPipeline& pipeline,
                      const std::vector<RenderPass*>& extraPasses = {});

    // This frame's gizmo shapes over what the camera drew (into the current framebuffer).
    void DrawGizmos(const CameraData& camera);

    const RenderStats& Stats() const;  // since the last ResetStats
    void ResetStats();

private:
    struct Impl;
    Renderer();
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform
