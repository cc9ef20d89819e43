#include "game/background/background_render_pass.h"

#include "platform/render/command_list.h"
#include "platform/render/render_pipeline.h"

namespace {
// Gives the list back to the pool even when executing it throws.
struct ReleaseOnExit {
    platform::CommandList& list;
    ~ReleaseOnExit() { platform::CommandListPool::Release(list); }
};
}  // namespace

void BackgroundRenderPass::Execute(platform::RenderContext& context, const platform::CameraData& camera) {
    if (!_material) return;
    platform::CommandList& cmd = platform::CommandListPool::Get(kProfilerTag);
    ReleaseOnExit release{cmd};
    const glm::mat4 identity(1.0f);
    // Identity view and projection: the quad's -1..1 corners are already clip space.
    cmd.SetViewProjectionMatrices(identity, identity);
    cmd.DrawMesh(platform::RenderPipeline::FullscreenMesh(), identity, _material, 0, -1);
    cmd.SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    context.ExecuteCommandList(cmd);
}
