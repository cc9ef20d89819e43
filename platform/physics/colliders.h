#pragma once
// The collider shapes. Sizes are in the object's own units; the object's
// world scale multiplies them (spheres, capsules and cylinders take the
// largest scale across their round axes).
#include "platform/physics/collider.h"

#include <string>
#include <vector>

namespace platform {

// Scene fields: _size ([1,1,1]).
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        FieldsChanged();
    }
    const char* Kind() const override { return "Box"; }
    ShapeDesc Shape(glm::vec3 scale) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    glm::vec3 _size{1.0f};
};

// Scene fields: _radius (0.5).
class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        FieldsChanged();
    }
    const char* Kind() const override { return "Sphere"; }
    ShapeDesc Shape(glm::vec3 scale) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float _radius = 0.5f;
};

// Scene fields: _radius (0.5), _height (2, end to end), _direction (1: 0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        FieldsChanged();
    }
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        FieldsChanged();
    }
    int Direction() const { return _direction; }
    void SetDirection(int axis) {
        _direction = axis;
        FieldsChanged();
    }
    const char* Kind() const override { return "Capsule"; }
    ShapeDesc Shape(glm::vec3 scale) const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// Scene fields: as CapsuleCollider, flat ends instead of round caps.
class CylinderCollider : public CapsuleCollider {
public:
    const char* Kind() const override { return "Cylinder"; }
    ShapeDesc Shape(glm::vec3 scale) const override;
};

// The convex hull of a mesh. Scene fields: _mesh ("" = the object's
// MeshRenderer mesh, else a built-in mesh name such as "Cube" or "Cylinder"),
// _points (hull points in the object's frame; when given, they are used instead).
class MeshCollider : public Collider {
public:
    const std::string& MeshName() const { return _mesh; }
    void SetMeshName(std::string name) {
        _mesh = std::move(name);
        FieldsChanged();
    }
    const std::vector<glm::vec3>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec3> points) {
        _points = std::move(points);
        FieldsChanged();
    }
    const char* Kind() const override { return "Mesh"; }
    ShapeDesc Shape(glm::vec3 scale) const override;
    bool ShapeFollowsOtherComponents() const override { return _points.empty() && _mesh.empty(); }
    void VisitFields(FieldVisitor& v) override;

private:
    std::string _mesh;
    std::vector<glm::vec3> _points;
};

}  // namespace platform
