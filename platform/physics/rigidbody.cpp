/*
 * Puts one physics world body behind a component: mass, drag, gravity and the kinematic flag live
 * in fields here, while velocity, pose and sleep state are read from and written to the world.
 * Calls for live state go through Handle(), which has PhysicsSystem provide the body; setters of
 * stored settings pass the value on just when a handle already exists. Enabling and disabling
 * switch the body in and out of the simulation without destroying it. _transformVersion records
 * which transform pose the body has already taken.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_system.h"
#include "platform/scene/field_visitor.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace platform {

namespace {

nlohmann::json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

// The destructor body runs before the members are destroyed, so the handle and collider list are
// still intact during Unregister().
Rigidbody::~Rigidbody() { PhysicsSystem::Unregister(*this); }

// The const getters come through here too, and EnsureBody() needs a mutable object, hence the
// cast. Even reading a velocity can therefore create the body.
BodyId Rigidbody::Handle() const { return PhysicsSystem::EnsureBody(const_cast<Rigidbody&>(*this)); }

void Rigidbody::OnEnable() {
    PhysicsSystem::BodiesChanged();
    PhysicsWorld& w = PhysicsSystem::World();
    const BodyId id = Handle();
    if (!w.IsBodyEnabled(id)) {
        w.SetBodyEnabled(id, true);
        // A disabled body may have missed moves of the transform, so it takes the current pose
        // before it is stepped again. A body that was already enabled keeps its pose.
        w.SetBodyPose(id, {GetTransform().Position(), GetTransform().Rotation()});
    }
    _inWorld = true;
    // Marks this pose as taken; SetIsKinematic() compares against it to decide whether the body
    // must be moved first.
    _transformVersion = GetTransform().Version();
}

// Out of the simulation; velocities stay readable (and settable).
void Rigidbody::OnDisable() {
    PhysicsSystem::BodiesChanged();
    // Tests _handle instead of calling Handle(), so disabling a component that has no body yet
    // does not create one.
    if (_handle) PhysicsSystem::World().SetBodyEnabled(_handle, false);
    _inWorld = false;
}

glm::vec3 Rigidbody::Velocity() const { return PhysicsSystem::World().Velocity(Handle()); }
void Rigidbody::SetVelocity(const glm::vec3& v) { PhysicsSystem::World().SetVelocity(Handle(), v); }
glm::vec3 Rigidbody::AngularVelocity() const { return PhysicsSystem::World().AngularVelocity(Handle()); }
void Rigidbody::SetAngularVelocity(const glm::vec3& v) { PhysicsSystem::World().SetAngularVelocity(Handle(), v); }

void Rigidbody::SetMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero and negative values.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("Rigidbody on " + GetGameObject().HierarchyPath() + ": mass must be a positive number");
        return;
    }
    _mass = mass;
    if (_handle) PhysicsSystem::World().SetMass(_handle, mass);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    if (_handle) PhysicsSystem::World().SetDrag(_handle, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_handle) PhysicsSystem::World().SetAngularDrag(_handle, drag);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_handle) PhysicsSystem::World().SetUseGravity(_handle, use);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (!_handle) return;
    PhysicsWorld& w = PhysicsSystem::World();
    // Take the transform's pose first, so the change starts where the object is seen.
    if (GetTransform().Version() != _transformVersion)
        w.SetBodyPose(_handle, {GetTransform().Position(), GetTransform().Rotation()});
    _transformVersion = GetTransform().Version();
    // Comes after the pose, because the world takes the body's current transform as the starting
    // point of its kinematic velocity.
    w.SetKinematic(_handle, kinematic);
}

glm::vec3 Rigidbody::CenterOfMass() const {
    PhysicsSystem::SyncTransforms();  // the colliders decide it
    return PhysicsSystem::World().CenterOfMass(Handle());
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) { PhysicsSystem::World().SetCenterOfMass(Handle(), local); }
void Rigidbody::ResetCenterOfMass() { PhysicsSystem::World().ResetCenterOfMass(Handle()); }

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    // The result depends on both the collider shapes and the body's pose, so pending transform
    // changes go in first.
    PhysicsSystem::SyncTransforms();
    return PhysicsSystem::World().WorldCenterOfMass(Handle());
}

// Reads the body's own pose without asking for a sync, unlike WorldCenterOfMass().
glm::vec3 Rigidbody::Position() const { return PhysicsSystem::World().BodyPose(Handle()).position; }
glm::quat Rigidbody::Rotation() const { return PhysicsSystem::World().BodyPose(Handle()).rotation; }

bool Rigidbody::IsSleeping() const { return PhysicsSystem::World().IsSleeping(Handle()); }
void Rigidbody::Sleep() { PhysicsSystem::World().SleepBody(Handle()); }
void Rigidbody::WakeUp() { PhysicsSystem::World().WakeUp(Handle()); }

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { PhysicsSystem::World().AddForce(Handle(), force, mode); }

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    // Turns the force from local to world axes: with the object turned 90 degrees about y, (0, 0,
    // 1) becomes (1, 0, 0).
    AddForce(GetTransform().Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    // The lever arm is measured from the centre of mass, so the body must be in its current place
    // before the force is applied.
    PhysicsSystem::SyncTransforms();
    PhysicsSystem::World().AddForceAtPosition(Handle(), force, worldPoint, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) { PhysicsSystem::World().AddTorque(Handle(), torque, mode); }

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    PhysicsSystem::SyncTransforms();  // measured from where the body is now
    PhysicsSystem::World().AddExplosionForce(Handle(), force, position, radius, upwardsModifier, mode);
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    v("_mass", _mass);
    v("_drag", _drag, FieldRange::NonNegative());
    v("_angularDrag", _angularDrag, FieldRange::NonNegative());
    v("_useGravity", _useGravity);
    v("_isKinematic", _isKinematic);
    // No range is passed for _mass, so it is checked by hand once the fields are visited, and just
    // when reading.
    if (v.GetMode() == FieldVisitor::Mode::Read && !(_mass > 0.0f && std::isfinite(_mass)))
        throw FieldError("_mass must be a positive number");
}

void Rigidbody::DumpState(nlohmann::json& out) const {
    PhysicsWorld& w = PhysicsSystem::World();
    const BodyId id = Handle();
    out["velocity"] = Vec(w.Velocity(id));
    out["angularVelocity"] = Vec(w.AngularVelocity(id));
    out["mass"] = _mass;
    out["isKinematic"] = _isKinematic;
    out["useGravity"] = _useGravity;
    out["isSleeping"] = w.IsSleeping(id);
    out["inSimulation"] = w.IsBodyEnabled(id);
}

}  // namespace platform
