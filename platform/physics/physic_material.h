#pragma once
// PhysicMaterial: a surface shared by colliders, kept as a JSON data asset
// (assets/physics/<name>.json) and named in scene files by its path:
//
//   {"friction": 0.05, "bounciness": 0.8, "frictionCombine": "Minimum", "bounceCombine": "Maximum"}
//
// Combine rules: "Average", "Minimum", "Multiply", "Maximum"; when two colliders
// ask for different rules the later one in that list wins. Missing keys keep
// the defaults (friction 0.6, bounciness 0, both Average).
//
//   "components": [{"type": "BoxCollider", "_material": "assets/physics/ice.json"}]
#include "platform/physics/physics_types.h"
#include "platform/scene/field_visitor.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

class PhysicMaterial {
public:
    explicit PhysicMaterial(PhysicsMaterialDesc desc = {}, std::string path = "");

    // The asset at `path`, read once and shared; nullptr (and `error` set) when unreadable.
    static std::shared_ptr<PhysicMaterial> Load(const std::string& path, std::string* error = nullptr);
    // Reads the JSON form; nullopt with `error` naming the key when a value is wrong.
    static std::optional<PhysicsMaterialDesc> Parse(const nlohmann::json& json, std::string* error = nullptr);
    static nlohmann::json ToJson(const PhysicsMaterialDesc& desc);
    static void ClearCache();  // tests

    const std::string& Path() const { return _path; }  // "" for materials made in code
    const PhysicsMaterialDesc& Desc() const { return _desc; }
    float Friction() const { return _desc.friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _desc.bounciness; }
    void SetBounciness(float bounciness);
    CombineMode FrictionCombine() const { return _desc.frictionCombine; }
    void SetFrictionCombine(CombineMode mode);
    CombineMode BounceCombine() const { return _desc.bounceCombine; }
    void SetBounceCombine(CombineMode mode);
    // Grows with every change, so colliders that share the material pick it up.
    uint64_t Version() const { return _version; }
    // Grows with every change to any material.
    static uint64_t Edits() { return _edits; }

private:
    void Edited() {
        ++_version;
        ++_edits;
    }
    static inline uint64_t _edits = 0;
    PhysicsMaterialDesc _desc;
    std::string _path;
    uint64_t _version = 1;
};

using PhysicMaterialRef = std::shared_ptr<PhysicMaterial>;

// In scene files: the asset path, or null for the default material.
template <>
struct FieldCodec<PhysicMaterialRef> {
    static void Read(const nlohmann::json& j, PhysicMaterialRef& v, ReadContext& ctx);
    static nlohmann::json Write(const PhysicMaterialRef& v);
};

}  // namespace platform
