/*
 * Holds the process's one GL context, renderer, pipeline, sprite batch and screenshot queue, and
 * drives them through a frame. Init() opens the context before it creates the renderer, and
 * Shutdown() releases them the other way round. In a frame RenderCameras() collects and draws the
 * scene, FlushSprites() puts the queued quads on top, and CaptureIfRequested() saves the pictures
 * due. The frame statistics are set by the first and added to by the second, so they are complete
 * only after both. Without a context, the steps that need GL are skipped.
 */
#include "platform/render/render_system.h"

#include "platform/render/gizmos.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/app.h"
#include "platform/core/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/gl.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/shader_info.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/services/device.h"

namespace platform {

namespace {
// The order of the members matters: they are destroyed last to first, so the context outlives the
// renderer and the sprites that hold GL objects in it.
struct State {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    RenderPipeline pipeline;
    SpriteBatch sprites;
    ScreenshotRequests screenshots;
    RenderScene scene;
    RenderStats stats;
    std::vector<Camera*> cameras;  // kept between frames
};

State& S() {
    static State state;
    return state;
}
}  // namespace

bool RenderSystem::Init(const WindowOptions& options, std::string& error) {
    // Starting from a clean slate lets Init() be called again: the old renderer and surface are
    // gone before new ones are opened.
    Shutdown();
    State& s = S();
    s.context = GlContext::Create(options);
    if (!s.context) {
        error = "no OpenGL ES 3 surface could be opened (the log above says why)";
        return false;
    }
    s.renderer = Renderer::Create();
    if (!s.renderer) {
        // Dropping the context too keeps the pair consistent: after a failed Init() neither
        // HasRenderer() nor Context() reports anything.
        s.context.reset();
        error = "the renderer could not start (the log above says why)";
        return false;
    }
    std::string missing;
    // The read only tests that the file is there. Its error text is thrown away, since a missing
    // file is allowed and leaves the pipeline's settings as they are.
    if (Assets::ReadText(kSettingsPath, &missing)) s.pipeline.LoadSettings(kSettingsPath);
    return true;
}

void RenderSystem::Shutdown() {
    State& s = S();
    // GL objects can only be deleted while their context is current, so it is made current first
    // and destroyed last.
    if (s.context) s.context->MakeCurrent();
    s.renderer.reset();
    s.sprites.ReleaseGpu();
    s.context.reset();
}

bool RenderSystem::HasRenderer() { return S().renderer != nullptr; }
GlContext* RenderSystem::Context() { return S().context.get(); }

glm::ivec2 RenderSystem::ScreenSize() {
    if (S().context) return S().context->DrawableSize();
    if (Backend* backend = App::CurrentBackend()) return {backend->Width(), backend->Height()};
    return {Device::ScreenWidth(), Device::ScreenHeight()};
}

void RenderSystem::CollectScene(RenderScene& scene) {
    scene.Clear();
    for (MeshRenderer* r : MeshRenderer::All()) {
        // Both pointers are dereferenced just below, so a renderer lacking a mesh or a material is
        // left out here.
        if (!r->GetMesh() || !r->SharedMaterial()) continue;
        scene.items.push_back({r->GetMesh().get(), r->SharedMaterial().get(), r->GetTransform().LocalToWorldMatrix(),
                               -1, r->CastShadows(), r->ReceiveShadows()});
    }
    if (DirectionalLight* light = DirectionalLight::Active()) {
        scene.light = light->Data();
        const Color& a = light->AmbientColor();
        scene.ambient = {a.r, a.g, a.b};
    } else {
        scene.ambient = glm::vec3(0.35f, 0.38f, 0.45f);
    }
    for (ParticleSystem* p : ParticleSystem::All())
        if (p->ParticleCount() > 0) scene.particles.push_back({&p->Simulation(), p->GetMaterial().get()});
}

void RenderSystem::RenderCameras() {
    State& s = S();
    if (!s.renderer) {
        // The gizmo frame is ended on this path as well, so headless frames finish it just as
        // drawn ones do.
        Gizmos::EndFrame();
        return;
    }
    // The renderer's counters add up over all cameras of a frame, so they are zeroed once here and
    // not for each camera.
    s.renderer->ResetStats();
    CollectScene(s.scene);
    std::vector<Camera*>& cameras = s.cameras;
    Camera::AllCameras(cameras);
    if (cameras.empty()) {  // still give the interface a clean screen
        CameraData blank;
        blank.view.viewportSize = glm::vec2(ScreenSize());
        blank.view.clearColor = glm::vec4(0, 0, 0, 1);
        blank.name = "(no camera)";
        RenderScene empty;
        RenderPipeline bare;
        s.renderer->RenderCamera(empty, blank, bare);
    }
    // A camera that clears colour wipes the whole screen (no scissor), so those
    // before it would draw for nothing: while one scene hands over to the next
    // both cameras are enabled.
    size_t first = 0;
    // Finds the last camera that clears colour. With modes Color, Nothing, Color, Nothing, first
    // ends at 2 and cameras 2 and 3 draw; if none clears colour it stays 0 and all of them draw.
    for (size_t i = 0; i < cameras.size(); ++i)
        if (cameras[i]->ClearFlags() == ClearMode::Color) first = i;
    for (size_t i = first; i < cameras.size(); ++i)
        s.renderer->RenderCamera(s.scene, cameras[i]->RenderData(), s.pipeline);
    // Gizmos are drawn once, through the main camera and after all cameras, but before the
    // statistics are copied, so their calls are counted.
    if (Camera* main = Camera::Main()) s.renderer->DrawGizmos(main->RenderData());
    Gizmos::EndFrame();
    s.stats = s.renderer->Stats();
}

// Needs no renderer: only the pipeline and the given context take part, and neither the scene nor
// the statistics are touched.
void RenderSystem::RenderCamerasTo(RenderContext& context) {
    for (Camera* camera : Camera::AllCameras()) S().pipeline.RenderCamera(context, camera->RenderData());
}

SpriteBatch& RenderSystem::Sprites() { return S().sprites; }

void RenderSystem::FlushSprites() {
    State& s = S();
    if (!s.context) {
        // Quads are queued even when nothing can draw them; throwing them away keeps the queue
        // from growing frame after frame.
        s.sprites.Discard();
        return;
    }
    s.sprites.Flush(ScreenSize());
    // Added to the copy made in RenderCameras(), which overwrites it in the next frame. Flushing
    // before the cameras would lose this count.
    s.stats.drawCalls += s.sprites.LastDrawCalls();
}

void RenderSystem::CaptureIfRequested(long long frame) {
    State& s = S();
    if (s.screenshots.Empty()) return;
    const auto due = s.screenshots.TakeDue(frame);
    for (const auto& path : due) {
        if (!s.context) {
            Log::Error("Screenshot " + path + ": there is no renderer (use --offscreen or --window)");
            s.screenshots.NoteFailed(path);
            continue;
        }
        if (!Screenshot::Capture(path, ScreenSize())) s.screenshots.NoteFailed(path);
    }
}

ScreenshotRequests& RenderSystem::Screenshots() { return S().screenshots; }

void RenderSystem::Present() {
    if (S().context) S().context->SwapBuffers();
}

// Before the first frame: one frame of every kind of draw, so the driver
// builds what it builds at a first draw (a software driver compiles its
// shader variants then, which took a scene change 160 ms and 100,000
// allocations) here rather than inside a frame. The picture is cleared after.
void RenderSystem::Prewarm() {
    State& s = S();
    if (!s.context || !s.renderer) return;
    Renderer* renderer = s.renderer.get();
    const glm::vec2 size(ScreenSize());
    std::shared_ptr<const Mesh> cube = Mesh::Builtin("Cube");
    if (!cube) return;
    // Each built-in shader on a cube in front of the camera, with and without
    // shadows received, opaque and transparent ones alike; particles; sprites.
    std::vector<std::unique_ptr<Material>> materials;
    // A local scene, not the shared one, because its items point at materials and particles that
    // die when this function returns.
    RenderScene scene;
    scene.light = DirectionalLightData{};
    for (const ShaderInfo& info : ShaderLibrary::All()) {
        if (info.name == "Gizmo") continue;  // debug drawing: its program is built at its first use
        materials.push_back(std::make_unique<Material>(info.name));
        for (bool receive : {true, false})
            scene.items.push_back({cube.get(), materials.back().get(), glm::mat4(1.0f), -1, true, receive});
    }
    for (DrawItem& item : scene.items) item.matrix[3] = glm::vec4(0.0f, 0.0f, 5.0f, 1.0f);
    ParticleSettings settings;
    // Nothing steps this simulation; the four particles are drawn just as they were emitted.
    settings.startLifetime = {10.0f, 10.0f};
    ParticleSimulation particles(settings);
    particles.EmitFrom(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 5.0f)), 4);
    scene.particles.push_back({&particles, nullptr});
    CameraData camera;
    camera.view.viewportSize = size;
    camera.name = "(prewarm)";
    renderer->RenderCamera(scene, camera, s.pipeline);
    // Sprites: plain, clipped, from a page of each filter, and alpha-only (text) beside each.
    SpriteBatch& sprites = s.sprites;
    const uint8_t pixels[4 * 4] = {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    const TextureHandle nearest = sprites.CreateTexture(2, 2, pixels, TextureFilter::Nearest);
    const TextureHandle alpha = sprites.CreateTexture(2, 2, pixels, TextureFilter::Linear, TextureFormat::Alpha);
    sprites.Draw(sprites.White(), {0.0f, 0.0f, 8.0f, 8.0f});
    sprites.Draw(alpha, {8.0f, 0.0f, 8.0f, 8.0f});
    sprites.Draw(nearest, {8.0f, 0.0f, 8.0f, 8.0f});
    sprites.SetClipRect(SpriteRect{0.0f, 0.0f, 4.0f, 4.0f});
    sprites.Draw(sprites.White(), {0.0f, 0.0f, 8.0f, 8.0f});
    sprites.Draw(nearest, {0.0f, 0.0f, 8.0f, 8.0f});
    sprites.SetClipRect(SpriteRect{0.0f, 0.0f, 2.0f, 2.0f});
    sprites.Draw(alpha, {0.0f, 0.0f, 8.0f, 8.0f});  // beside the linear page
    sprites.SetClipRect(std::nullopt);
    // The quads refer to the two temporary textures, so they must be drawn before those are
    // destroyed. Flushing the batch directly also keeps these calls out of the frame statistics.
    sprites.Flush(glm::ivec2(size));
    sprites.DestroyTexture(nearest);
    sprites.DestroyTexture(alpha);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Waits until the driver has carried out all of the above, so that its cost falls here and not
    // in the first frame.
    glFinish();
}

RenderPipeline& RenderSystem::Pipeline() { return S().pipeline; }
const RenderStats& RenderSystem::LastFrameStats() { return S().stats; }

}  // namespace platform
