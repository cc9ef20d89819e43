#pragma once
// RenderSystem: the frame loop's renderer. RegisterRender() wires it in:
//   Render stage         RenderCameras()      every enabled Camera through the pipeline
//   RenderOverlay stage  (interface, ads draw into Sprites()), then FlushSprites()
//   EndOfFrame stage     CaptureIfRequested(Time::FrameCount())   --screenshot
//   back end Present()   Present()            swap buffers
// Headless (no Init) everything is a cheap no-op except the camera math.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/render/gl_context.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_scene.h"
#include "platform/render/renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_batch.h"

namespace platform {

class RenderSystem {
public:
    static constexpr const char* kSettingsPath = "assets/settings/renderer.json";
    static constexpr int kFlushSpritesOrder = 1'000'000;  // RenderOverlay hooks before this draw on top of 3D

    // Opens the window or offscreen surface, creates the renderer and loads the
    // pipeline settings (when the file exists). False with `error` on failure.
    static bool Init(const WindowOptions& options, std::string& error);
    // Frees GPU resources and closes the window; safe to call twice.
    static void Shutdown();
    static bool HasRenderer();
    static GlContext* Context();  // nullptr headless

    // The screen in pixels: the drawable size, else the back end's size.
    static glm::ivec2 ScreenSize();

    // Render stage: all enabled cameras (by _depth) into the back buffer.
    static void RenderCameras();
    // Runs every camera through the pipeline into `context` (tests: a RecordingContext).
    static void RenderCamerasTo(RenderContext& context);
    // The frame's scene from the enabled components.
    static void CollectScene(RenderScene& scene);

    // The interface's sprite batch; quads queued during RenderOverlay are drawn by FlushSprites.
    static SpriteBatch& Sprites();
    static void FlushSprites();

    // EndOfFrame: writes the screenshots requested for `frame`.
    static void CaptureIfRequested(long long frame);
    static ScreenshotRequests& Screenshots();
    static void Present();
    // Draws one frame of every kind of draw and clears it: what a driver
    // builds at a first draw is built before the first frame (a no-op headless).
    static void Prewarm();

    static RenderPipeline& Pipeline();
    static const RenderStats& LastFrameStats();
};

}  // namespace platform
