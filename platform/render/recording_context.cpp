/*
 * Records a camera's frame as a flat list of entries instead of drawing it. BeginCamera sets the
 * current camera name and matrices, command lists may change the matrices, and each entry stores a
 * copy of that state as it stands when the entry is added. Draws and Describe only read the list
 * back, as filtered copies and as text.
 */
#include "platform/render/recording_context.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

const char* RenderStageName(RenderStage stage) {
    switch (stage) {
        case RenderStage::Clear: return "Clear";
        case RenderStage::Shadows: return "Shadows";
        case RenderStage::Opaques: return "Opaques";
        case RenderStage::Transparents: return "Transparents";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void RecordingContext::BeginCamera(const CameraData& camera) {
    // Copies the name, since the view in CameraData is valid for the frame only and entries
    // outlive it.
    _camera = std::string(camera.name);
    _view = camera.WorldToCameraMatrix();
    _projection = camera.ProjectionMatrix();
    _entries.push_back({RecordedEntry::Kind::BeginCamera, _camera, {}, {}, {}, _view, _projection});
}

void RecordingContext::DrawStage(RenderStage stage, const CameraData&) {
    _entries.push_back({RecordedEntry::Kind::Stage, _camera, stage, {}, {}, _view, _projection});
}

void RecordingContext::ExecuteCommandList(const CommandList& list) {
    for (const auto& command : list.Commands()) {
        // Updates the matrices before the entry is stored, so a SetViewProjection entry already
        // shows its own matrices. They stay in force for later lists and stages until the next set
        // or BeginCamera.
        if (const auto* set = std::get_if<SetViewProjectionCommand>(&command)) {
            _view = set->view;
            _projection = set->projection;
        }
        _entries.push_back({RecordedEntry::Kind::Command, _camera, {}, list.Name(), command, _view, _projection});
    }
}

void RecordingContext::EndCamera(const CameraData&) {
    _entries.push_back({RecordedEntry::Kind::EndCamera, _camera, {}, {}, {}, _view, _projection});
}

std::vector<RecordedEntry> RecordingContext::Draws() const {
    std::vector<RecordedEntry> draws;
    // The kind is tested first because entries of other kinds also hold a command, a default one
    // that was never executed.
    for (const auto& e : _entries)
        if (e.kind == RecordedEntry::Kind::Command && std::holds_alternative<DrawMeshCommand>(e.command))
            draws.push_back(e);
    return draws;
}

std::vector<std::string> RecordingContext::Describe() const {
    std::vector<std::string> lines;
    for (const auto& e : _entries) {
        switch (e.kind) {
            case RecordedEntry::Kind::BeginCamera: lines.push_back("begin " + e.camera); break;
            case RecordedEntry::Kind::EndCamera: lines.push_back("end " + e.camera); break;
            case RecordedEntry::Kind::Stage: lines.push_back(std::string("stage ") + RenderStageName(e.stage)); break;
            case RecordedEntry::Kind::Command:
                // Mesh and material are dereferenced, so a recorded draw needs both to be non-null
                // and still alive. Whatever is not a DrawMesh is printed as SetViewProjection; a
                // further command type would need its own branch.
                if (const auto* draw = std::get_if<DrawMeshCommand>(&e.command))
                    lines.push_back(e.list + ": DrawMesh " + draw->mesh->Name() + " " +
                                    draw->material->ShaderName() + " sub " + std::to_string(draw->subMesh) +
                                    " pass " + std::to_string(draw->pass));
                else
                    lines.push_back(e.list + ": SetViewProjection");
                break;
        }
    }
    return lines;
}

}  // namespace platform
