#pragma once
// MeshRenderer component: draws a built-in mesh with a material at its transform.
// Scene fields: _mesh ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"),
// _material (asset path or inline object), _castShadows, _receiveShadows.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {

class Mesh;
class Material;

class MeshRenderer : public Component {
public:
    // Enabled renderers on active objects, in enabling order.
    static const std::vector<MeshRenderer*>& All();

    const std::string& MeshName() const { return _mesh; }
    // False (and a logged error) for an unknown built-in name; the old mesh stays.
    bool SetMesh(const std::string& builtinName);
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    const std::shared_ptr<const Mesh>& GetMesh() const { return _meshData; }

    // The material as shared with other renderers (edits show on all of them).
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    // This renderer's own copy, made on first use (edits show here only).
    Material* GetMaterial();

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool receive) { _receiveShadows = receive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::string _mesh = "Cube";
    std::shared_ptr<Material> _material;
    bool _castShadows = true;
    bool _receiveShadows = true;
    std::shared_ptr<const Mesh> _meshData;
    bool _ownsMaterial = false;
};

}  // namespace platform
