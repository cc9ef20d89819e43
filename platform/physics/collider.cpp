/*
 * Ties collider components to PhysicsSystem and computes their shapes. Enabling registers a
 * collider, disabling switches its world collider off, and destruction unregisters it. Each Shape
 * method works from the current fields and the scale passed in, without storing the result.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/field_visitor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The largest scale across the two axes a round shape turns about.
float RoundScale(const glm::vec3& s, int axis) {
    // Signs are dropped so that mirrored objects keep positive sizes. For scale (2, 3, -4) and
    // axis 1 the result is max(2, 4) = 4.
    const glm::vec3 a = glm::abs(s);
    if (axis == 0) return std::max(a.y, a.z);
    if (axis == 2) return std::max(a.x, a.y);
    return std::max(a.x, a.z);
}

void CheckAxis(int axis) {
    if (axis < 0 || axis > 2) throw FieldError("_direction must be 0 (x), 1 (y) or 2 (z)");
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() { PhysicsSystem::Unregister(*this); }

void Collider::OnEnable() { PhysicsSystem::Register(*this); }  // joins the world at the next sync

void Collider::OnDisable() {
    // A collider that has not reached the world has no handle and nothing to switch off. The
    // handle is not cleared here.
    if (_handle) PhysicsSystem::World().SetColliderEnabled(_handle, false);
    _inWorld = false;
}

// With a handle, the answer is the body PhysicsSystem recorded. Otherwise the search starts at the
// collider's own object and climbs, passing over disabled bodies, so the nearest active one wins.
Rigidbody* Collider::AttachedRigidbody() const {
    if (_handle) return _body;
    // Not in the world yet: the body it will join.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }

void Collider::VisitFields(FieldVisitor& v) {
    // Comes before the visits, so a read that throws partway still counts as a change.
    FieldsChanged();
    v("_isTrigger", _isTrigger);
    v("_material", _material);
    v("_center", _center);
}

void Collider::DumpState(nlohmann::json& out) const {
    out["kind"] = Kind();
    out["isTrigger"] = _isTrigger;
    out["layer"] = GetGameObject().Layer();
    out["inWorld"] = _handle && PhysicsSystem::World().IsColliderEnabled(_handle);
    out["attachedRigidbody"] = _body ? nlohmann::json(_body->GetGameObject().HierarchyPath()) : nlohmann::json(nullptr);
}

// ---------------------------------------------------------------- shapes

ShapeDesc BoxCollider::Shape(glm::vec3 scale) const { return ShapeDesc::Box(glm::abs(_size * scale)); }

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_size", _size, FieldRange::Positive());
}

ShapeDesc SphereCollider::Shape(glm::vec3 scale) const {
    const glm::vec3 a = glm::abs(scale);
    // A sphere stays round under uneven scale: radius 0.5 with scale (1, 2, -3) gives 0.5 * 3 =
    // 1.5.
    return ShapeDesc::Sphere(std::fabs(_radius) * std::max({a.x, a.y, a.z}));
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_radius", _radius, FieldRange::Positive());
}

ShapeDesc CapsuleCollider::Shape(glm::vec3 scale) const {
    // SetDirection accepts any int, and an axis outside 0 to 2 would index past the scale vector.
    const int axis = std::clamp(_direction, 0, 2);
    // Radius 0.5, height 2 and scale (2, 3, 1) along y give radius 0.5 * 2 = 1 and height 2 * 3 =
    // 6.
    return ShapeDesc::Capsule(std::fabs(_radius) * RoundScale(scale, axis), std::fabs(_height * scale[axis]), axis);
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_radius", _radius, FieldRange::Positive());
    v("_height", _height, FieldRange::Positive());
    v("_direction", _direction);
    // The value is known only after the visit above, and only reading can bring in a bad one from
    // a scene.
    if (v.GetMode() == FieldVisitor::Mode::Read) CheckAxis(_direction);
}

ShapeDesc CylinderCollider::Shape(glm::vec3 scale) const {
    const int axis = std::clamp(_direction, 0, 2);
    return ShapeDesc::Cylinder(std::fabs(_radius) * RoundScale(scale, axis), std::fabs(_height * scale[axis]), axis);
}

ShapeDesc MeshCollider::Shape(glm::vec3 scale) const {
    // A copy, because the points are scaled in place below. Explicit points win, then a named
    // built-in mesh, then the mesh of the object's MeshRenderer.
    std::vector<glm::vec3> points = _points;
    if (points.empty()) {
        std::shared_ptr<const Mesh> mesh;
        if (_mesh.empty()) {
            if (auto* renderer = GetGameObject().GetComponent<MeshRenderer>()) mesh = renderer->GetMesh();
        } else {
            mesh = Mesh::Builtin(_mesh);
        }
        if (!mesh) mesh = Mesh::Builtin("Cube");  // refused at load time; a fallback for code-made colliders
        points.reserve(mesh->Vertices().size());
        for (const Vertex& vertex : mesh->Vertices()) points.push_back(vertex.position);
    }
    // The scale keeps its sign here, so a negative axis mirrors the hull instead of being made
    // positive as in the other shapes.
    for (glm::vec3& p : points) p *= scale;
    return ShapeDesc::ConvexHull(std::move(points));
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_mesh", _mesh);
    v("_points", _points);
    if (v.GetMode() == FieldVisitor::Mode::Read && !_mesh.empty() && !Mesh::Builtin(_mesh))
        throw FieldError("_mesh \"" + _mesh + "\" is not a built-in mesh (Cube, Sphere, Cylinder, Capsule, Plane, Quad)");
}

}  // namespace platform
