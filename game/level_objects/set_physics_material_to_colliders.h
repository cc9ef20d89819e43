#pragma once
// SetPhysicsMaterialToColliders: before its first frame, gives every collider
// on its own object (not its children) _material as the shared material.
// Scene field: _material (a PhysicMaterial asset path).
#include "platform/core/component.h"
#include "platform/physics/physic_material.h"

class SetPhysicsMaterialToColliders : public platform::Component {
public:
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::PhysicMaterialRef _material;
};
