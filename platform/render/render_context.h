#pragma once
// The render context: what passes draw through while a camera's frame is
// rendered. The GPU renderer and the RecordingContext (tests) implement it.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/render/camera_view.h"

namespace platform {

class CommandList;

// The camera being rendered, as passes see it (noise already applied).
struct CameraData {
    CameraView view;
    std::string_view name;  // the camera object's own name, valid for the frame
    bool isMain = false;
    glm::mat4 WorldToCameraMatrix() const { return view.WorldToCameraMatrix(); }
    glm::mat4 ProjectionMatrix() const { return view.ProjectionMatrix(); }
};

// The pipeline's own drawing steps, in frame order.
enum class RenderStage { Clear, Shadows, Opaques, Transparents };
const char* RenderStageName(RenderStage stage);

class RenderContext {
public:
    virtual ~RenderContext() = default;
    // Starts a camera's frame: the current matrices become the camera's.
    virtual void BeginCamera(const CameraData& camera) = 0;
    // Runs a built-in step of the frame.
    virtual void DrawStage(RenderStage stage, const CameraData& camera) = 0;
    // Runs a list's commands now, in order; matrices it sets stay for later draws.
    virtual void ExecuteCommandList(const CommandList& list) = 0;
    virtual void EndCamera(const CameraData& camera) = 0;
};

}  // namespace platform
