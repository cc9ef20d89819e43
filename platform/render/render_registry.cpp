/*
 * Connects rendering to the rest of the platform: component types, two back ends, frame hooks and
 * the handling of screenshot options. The work happens later, in lambdas that call RenderSystem's
 * static functions, so registering needs neither a context nor a renderer. In a frame the cameras
 * draw, then the sprite batch is flushed, then pictures are captured. A screenshot option is
 * queued by the start-up hook, keeps its frame from being skipped through the probe, is written at
 * the end of that frame and is accounted for by the finish hook.
 */
#include "platform/render/render_registry.h"

#include "platform/app/app.h"
#include "platform/app/frame_activity.h"
#include "platform/app/frame_hooks.h"
#include "platform/app/frame_stats.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/camera_noise.h"
#include "platform/render/directional_light.h"
#include "platform/render/gizmos.h"
#include "platform/render/gl_backend.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_system.h"
#include "platform/scene/component_registry.h"
#include "platform/time/time.h"

namespace platform {

void RegisterRenderComponents() {
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<DirectionalLight>("DirectionalLight");
    ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
    ComponentRegistry::Register<CameraNoise>("CameraNoise");
}

void RegisterRender() {
    RegisterRenderComponents();
    // The source is asked at call time, so the number covers the sprite calls only once
    // FlushSprites() has run in that frame.
    FrameStats::SetDrawCallSource([] { return RenderSystem::LastFrameStats().drawCalls; });
    Backends::Register(BackendKind::Window, [] { return std::make_unique<render_detail::GlBackend>(false); });
    Backends::Register(BackendKind::Offscreen, [] { return std::make_unique<render_detail::GlBackend>(true); });
    FrameHooks::Add(FrameStage::Render, {nullptr, "render.cameras"}, [] { RenderSystem::RenderCameras(); });
    FrameHooks::Add(FrameStage::RenderOverlay, {nullptr, "render.sprites"}, [] { RenderSystem::FlushSprites(); }, RenderSystem::kFlushSpritesOrder);
    // A picture asked of this frame needs the frame drawn (a window skips still frames).
    FrameActivity::AddProbe("screenshot", [] {
        // Only a request for exactly the current frame counts: with pictures pending for frames 10
        // and 20, the probe is true at those two and false between them.
        for (const ScreenshotRequest& r : RenderSystem::Screenshots().Pending())
            if (r.frame == Time::FrameCount()) return true;
        return false;
    });
    FrameHooks::Add(FrameStage::EndOfFrame, {nullptr, "render.capture"}, [] { RenderSystem::CaptureIfRequested(Time::FrameCount()); });
    // The app keeps its hooks for good: add them once.
    static bool hooksAdded = false;
    if (!hooksAdded) {
        hooksAdded = true;
        App::AddBeforeFirstFrameHook([] { RenderSystem::Prewarm(); });
        // Every picture asked for is written, or the run fails naming it.
        App::AddFinishHook([] {
            ScreenshotRequests& shots = RenderSystem::Screenshots();
            for (const auto& request : shots.Pending())
                Log::Error("--screenshot " + std::to_string(request.frame) + ":" + request.path + ": the run ended at frame " +
                           std::to_string(Time::FrameCount()) + ", before that frame; no picture was written");
            // The verdict is taken before Clear() empties the requests. A request still pending
            // and a picture that failed to write both make it false.
            const bool ok = shots.Pending().empty() && shots.Failed().empty();
            shots.Clear();
            return ok;
        });
    }
    App::AddStartupHook([](const AppOptions& options, std::string& error) {
        // Debug shapes are a debug aid, and only where something draws them.
        Gizmos::SetEnabled(options.debug && options.backend != BackendKind::Headless);
        if (options.screenshots.empty()) return true;
        if (options.backend == BackendKind::Headless) {
            error = "--screenshot needs a renderer: add --offscreen or --window (headless runs draw nothing)";
            return false;
        }
        // Each pair is joined again into the frame:path form that Add() takes, so frame 12 and
        // shot.png become 12:shot.png. The first refused entry stops the start-up with its own
        // text in the error.
        for (const auto& [frame, path] : options.screenshots)
            if (!RenderSystem::Screenshots().Add(std::to_string(frame) + ":" + path)) {
                error = "--screenshot " + std::to_string(frame) + ":" + path + ": the path must end in .png";
                return false;
            }
        return true;
    });
}

}  // namespace platform
