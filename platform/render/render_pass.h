#pragma once
// A pass of the render pipeline: it runs at one point of every camera's frame.
//   Configure(camera)        before the frame's passes execute
//   Execute(context, camera) at its event; records and executes command lists
//   FrameCleanup()           after the camera's frame
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/render_context.h"

namespace platform {

// Points of a camera's frame. Passes at the same event run in the order they were
// queued; values in between (e.g. BeforeOpaques + 10) order passes finer.
enum class RenderPassEvent : int {
    BeforeRendering = 0,       // after the clear, before shadows
    BeforeOpaques = 250,
    AfterOpaques = 300,
    BeforeTransparents = 450,
    AfterTransparents = 500,
    AfterRendering = 1000,
};

// "BeforeOpaques" (also "BeforeRenderingOpaques" and the like) or a number.
std::optional<RenderPassEvent> ParseRenderPassEvent(std::string_view text);
std::string RenderPassEventName(RenderPassEvent event);

class RenderPass {
public:
    explicit RenderPass(std::string name = "RenderPass") : _name(std::move(name)) {}
    virtual ~RenderPass() = default;

    const std::string& Name() const { return _name; }  // profiling and command-list name
    RenderPassEvent Event() const { return _renderPassEvent; }
    void SetEvent(RenderPassEvent event) { _renderPassEvent = event; }

    virtual void Configure(const CameraData& /*camera*/) {}
    virtual void Execute(RenderContext& context, const CameraData& camera) = 0;
    virtual void FrameCleanup() {}

protected:
    std::string _name;
    RenderPassEvent _renderPassEvent = RenderPassEvent::AfterOpaques;
};

}  // namespace platform
