/*
 * Keeps a mesh name and the mesh it resolves to in step, whether the mesh comes from a scene
 * field, a built-in name or a ready-made Mesh. A name that reaches Awake without mesh data, such
 * as the default "Cube" on a component created in code, is resolved there. Enabling and disabling
 * maintain one list of raw pointers, which All() hands out. The material stays shared until
 * GetMaterial() swaps in a private copy.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_codecs.h"

namespace platform {

namespace {
std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

std::string KnownMeshes() {
    std::string names;
    for (const auto& n : Mesh::BuiltinNames())
        if (n != "FullscreenQuad") names += (names.empty() ? "" : ", ") + n;
    return names;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Live(); }

bool MeshRenderer::SetMesh(const std::string& builtinName) {
    auto mesh = Mesh::Builtin(builtinName);
    if (!mesh) {
        Log::Error("MeshRenderer: unknown mesh '" + builtinName + "' (built-in meshes: " + KnownMeshes() + ")");
        return false;
    }
    // The lookup ignores case but the name is kept as given, so SetMesh("cube") makes MeshName()
    // return "cube".
    _mesh = builtinName;
    _meshData = std::move(mesh);
    return true;
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _meshData = std::move(mesh);
    _mesh = _meshData ? _meshData->Name() : "";
}

Material* MeshRenderer::GetMaterial() {
    if (!_ownsMaterial) {
        _material = _material ? _material->Clone() : std::make_shared<Material>("Lit");
        _ownsMaterial = true;
    }
    return _material.get();
}

void MeshRenderer::Awake() {
    if (!_meshData) SetMesh(_mesh);
}

void MeshRenderer::OnEnable() {
    auto& list = Live();
    // The search keeps a renderer from being listed twice; one that is disabled and enabled again
    // moves to the end.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MeshRenderer::OnDisable() { std::erase(Live(), this); }

void MeshRenderer::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("_mesh", _mesh);
    if (v.GetMode() == FieldVisitor::Mode::Read) {
        _meshData = Mesh::Builtin(_mesh);
        if (!_meshData) throw FieldError("unknown mesh '" + _mesh + "' (built-in meshes: " + KnownMeshes() + ")");
        // The material read below may be a shared asset, so the next GetMaterial() must clone it
        // rather than edit it for its other users.
        _ownsMaterial = false;
    }
    v("_material", _material);
    // Without a material nothing is drawn, which a scene author would only see as an empty screen.
    if (v.ReadsFile() && !_material)
        v.Refuse("_material", "missing: a mesh renderer draws nothing without a material "
                              "(a material file or {\"shader\": \"Lit\", ...})");
    v("_castShadows", _castShadows);
    v("_receiveShadows", _receiveShadows);
}

}  // namespace platform
