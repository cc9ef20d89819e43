#pragma once
// A render context with no GPU: it keeps what the frame did, in order, so tests
// can see a pass's commands and the matrices each draw used.
#include <string>
#include <vector>

#include "platform/render/command_list.h"
#include "platform/render/render_context.h"

namespace platform {

struct RecordedEntry {
    enum class Kind { BeginCamera, Stage, Command, EndCamera };
    Kind kind;
    std::string camera;
    RenderStage stage = RenderStage::Clear;  // for Stage
    std::string list;                        // for Command: the command list's name
    RenderCommand command;                   // for Command: a copy
    glm::mat4 view{1.0f};                    // the current matrices after this entry
    glm::mat4 projection{1.0f};
};

class RecordingContext : public RenderContext {
public:
    void BeginCamera(const CameraData& camera) override;
    void DrawStage(RenderStage stage, const CameraData& camera) override;
    void ExecuteCommandList(const CommandList& list) override;
    void EndCamera(const CameraData& camera) override;

    const std::vector<RecordedEntry>& Entries() const { return _entries; }
    // One line per entry, e.g. "stage Opaques", "Pass: SetViewProjection",
    // "Pass: DrawMesh FullscreenQuad Gradient sub 0 pass -1", "begin Main".
    std::vector<std::string> Describe() const;
    // Draw commands only, in order.
    std::vector<RecordedEntry> Draws() const;
    const glm::mat4& CurrentView() const { return _view; }
    const glm::mat4& CurrentProjection() const { return _projection; }
    void Clear() { _entries.clear(); }

private:
    std::vector<RecordedEntry> _entries;
    std::string _camera;
    glm::mat4 _view{1.0f};
    glm::mat4 _projection{1.0f};
};

}  // namespace platform
