#pragma once
// Collider: the shape of an object for physics. A collider belongs to the
// nearest enabled Rigidbody on its object or above it; several colliders of
// one body (also on its children) form one compound. Without a body it is
// static. Its layer is its object's layer. Scaling the object scales it.
//
// Scene fields (all colliders): _isTrigger (false), _material (a PhysicMaterial
// asset path or null), _center ([0,0,0], in the object's own axes).
#include "platform/core/component.h"
#include "platform/physics/physic_material.h"
#include "platform/physics/physics_types.h"

#include <string_view>

namespace platform {

class Rigidbody;
class PhysicsSystem;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) {
        _isTrigger = trigger;
        FieldsChanged();
    }
    // The shared material (null: the default one). Changes to it reach every collider that shares it.
    const PhysicMaterialRef& SharedMaterial() const { return _material; }
    void SetSharedMaterial(PhysicMaterialRef material) {
        _material = std::move(material);
        FieldsChanged();
    }
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        FieldsChanged();
    }

    // The body this collider moves with (null: static).
    Rigidbody* AttachedRigidbody() const;
    bool CompareTag(std::string_view tag) const;
    // A component on this collider's own object.
    template <class T>
    T* GetComponent() const;

    // "Box", "Sphere", "Capsule", "Cylinder" or "Mesh".
    virtual const char* Kind() const = 0;
    // The shape in the object's frame for the given world scale (the engine calls this).
    virtual ShapeDesc Shape(glm::vec3 scale) const = 0;
    // True when Shape() reads another component (a mesh collider of the
    // object's mesh): the engine then compares shapes at every sync.
    virtual bool ShapeFollowsOtherComponents() const { return false; }

    // Grows with every field change of any collider.
    static uint64_t FieldEdits() { return _fieldEdits; }

    // The world collider; empty while the component is not active and enabled.
    ColliderId Handle() const { return _handle; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

protected:
    // Every setter calls it, and so does every field visit (which may write):
    // the engine looks at a collider's fields again only after it grew.
    void FieldsChanged() {
        ++_fieldVersion;
        ++_fieldEdits;
    }

    bool _isTrigger = false;
    PhysicMaterialRef _material;
    glm::vec3 _center{0.0f};

private:
    friend class PhysicsSystem;
    // Kept by PhysicsSystem: what the world has, to push only changes.
    ColliderId _handle;
    Rigidbody* _body = nullptr;
    Pose _pose;
    ShapeDesc _shape;
    int _layer = -1;
    bool _trigger = false;
    const PhysicMaterial* _materialSeen = nullptr;
    uint64_t _materialVersion = 0;
    uint64_t _transformVersion = 0;
    uint64_t _fieldVersion = 1;
    static inline uint64_t _fieldEdits = 0;
    uint64_t _fieldVersionSeen = 0;
    uint64_t _bodyEpoch = 0;    // PhysicsSystem's body epoch when it last looked for its body
    bool _inWorld = false;      // its world collider is enabled
    glm::vec3 _shapeScale{1.0f};
    bool _registered = false;
    size_t _registryIndex = 0;  // where PhysicsSystem lists it
    size_t _bodySlot = 0;       // where _body lists it
};

}  // namespace platform

#include "platform/core/game_object.h"

template <class T>
T* platform::Collider::GetComponent() const {
    return GetGameObject().GetComponent<T>();
}
