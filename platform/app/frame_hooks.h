#pragma once
// FrameHooks: where the engine's units plug into the frame loop without the
// loop knowing them (physics steps, tweens, rendering, overlays…).
#include <functional>
#include <string>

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

// Names a hook: who added it (any address, or null for a unit) and what it is.
struct HookKey {
    const void* owner = nullptr;
    std::string name;
    bool operator==(const HookKey&) const = default;
};

class FrameHooks {
public:
    // Lower `order` runs first within a stage, then the order of adding. A hook
    // added again under the same key replaces the first (registering a unit
    // twice is harmless). A hook added to a stage while that stage runs waits
    // for its next run, like a component added during Update.
    static void Add(FrameStage stage, HookKey key, std::function<void()> hook, int order = 0);
    // A hook without a key: every call adds one more.
    static void Add(FrameStage stage, std::function<void()> hook, int order = 0);
    // Takes a hook out (at once: a running stage skips it); false when there is none.
    static bool Remove(FrameStage stage, const HookKey& key);
    static bool Contains(FrameStage stage, const HookKey& key);
    static void Run(FrameStage stage);
    static void Clear();
};

}  // namespace platform
