#pragma once
// VortexEntity: a level object that hands every level object entering one of
// its trigger volumes over to its connected vortex, which throws it out of its
// exit: placed at _outDirection's position, stopped, then sent along
// _outDirection's forward axis at _outForce units per second. The ball is
// never moved by a vortex. Contacts shake the camera like any level object.
// Scene fields: those of Entity, _connectedVortex, _outDirection, _outForce (0).
#include "game/level_objects/entity.h"

class VortexEntity : public Entity {
public:
    // Throws `entity` out of this vortex's exit.
    void GiveEntity(Entity& entity);

    void OnTriggerEnter(platform::Collider& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<VortexEntity> _connectedVortex;
    platform::Ref<platform::Transform> _outDirection;
    float _outForce = 0.0f;
};
