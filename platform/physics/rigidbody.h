#pragma once
// Rigidbody: makes its object move under physics. The body takes its pose
// from the transform when game code moves the transform, and writes its pose
// back after every step. A kinematic body only follows its transform (also
// as the child of a moving object) and pushes what it meets.
//
// Scene fields: _mass (1), _drag (0), _angularDrag (0.05), _useGravity (true),
// _isKinematic (false).
#include "platform/core/component.h"
#include "platform/physics/physics_types.h"

#include <vector>

namespace platform {

class Collider;

class PhysicsSystem;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    glm::vec3 Velocity() const;                        // zero while sleeping
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;                 // rad/s, zero while sleeping
    void SetAngularVelocity(const glm::vec3& velocity);

    float Mass() const { return _mass; }
    void SetMass(float mass);
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    glm::vec3 CenterOfMass() const;                    // in the object's frame
    void SetCenterOfMass(const glm::vec3& local);
    void ResetCenterOfMass();
    glm::vec3 WorldCenterOfMass() const;
    glm::vec3 Position() const;                        // the body's world position (the transform's after a step)
    glm::quat Rotation() const;

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);  // in the body's axes
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position` lowered by `upwardsModifier`, towards its centre
    // of mass, with `force` at the centre falling linearly to 0 at `radius` (0: no fall-off).
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The world body; created on first use, in the simulation while active and enabled.
    BodyId Handle() const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;
    void DumpState(nlohmann::json& out) const override;

private:
    friend class PhysicsSystem;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;

    // Kept by PhysicsSystem.
    mutable BodyId _handle;
    uint64_t _transformVersion = 0;  // the transform's version the body last agreed with
    Pose _writtenPose;               // what the last step wrote to the transform
    bool _inWorld = false;           // its world body is enabled (in the simulation)
    bool _registered = false;
    size_t _registryIndex = 0;            // where PhysicsSystem lists it
    std::vector<Collider*> _colliders;    // those whose _body this is
};

}  // namespace platform
