#pragma once
// FrameHooks: where the engine's units plug into the frame loop without the
// loop knowing them (physics steps, tweens, rendering, overlays…).
#include <functional>

namespace platform {

enum class FrameStage {
    Input,          // after events are polled: the interface's event system
    PhysicsStep,    // each fixed step, after FixedUpdate: step and contact events
    Tweens,         // after scene operations
    Services,       // simulated SDKs report results on the main thread
    Render,         // cameras through the render pipeline
    RenderOverlay,  // interface canvases, then ad overlays
    EndOfFrame,     // after deferred destroys: screenshots
    Count
};

class FrameHooks {
public:
    // Lower `order` runs first within a stage. Adding the same function (or the
    // same lambda) again replaces it, so registering a unit twice is harmless.
    static void Add(FrameStage stage, std::function<void()> hook, int order = 0);
    static void Run(FrameStage stage);
    static void Clear();
};

}  // namespace platform
