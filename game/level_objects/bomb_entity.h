#pragma once
// BombEntity: a level object that explodes when the ball hits it. It vanishes
// (and from then on counts as at rest), and every body whose collider lies in
// the sphere of _explosionRadius around _explosionOrigin gets an explosion
// force and shakes the camera once per collider.
// Scene fields: those of Entity, _explosionForce (100), _explosionRadius (5),
// _upwardForce (2), _explosionOrigin (a transform; the bomb's own when unset).
// With gizmos on (quellix play --debug) it shows the blast's reach as a wire sphere.
#include "game/level_objects/entity.h"

class BombEntity : public Entity {
public:
    void OnContactBegin(const platform::Contact& contact) override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;

    // Where the explosion starts.
    glm::vec3 ExplosionCentre() const;
    float ExplosionRadius() const { return _explosionRadius; }

private:
    void Explode();

    float _explosionForce = 100.0f;
    float _explosionRadius = 5.0f;
    float _upwardForce = 2.0f;
    platform::Ref<platform::Transform> _explosionOrigin;
};
