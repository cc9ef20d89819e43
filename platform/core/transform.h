#pragma once
// Transform: position, rotation and scale in a parent-child hierarchy.
// Frame: Y up, +Z forward, +X right. Euler angles are degrees, applied Z, then X, then Y.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace platform {

class Scene;

class Transform final : public Component {
public:
    // Local pose, relative to the parent.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

    void Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }
    // Turns so that forward (+Z) points at `target` and up leans to `worldUp`;
    // nothing changes when the target is where this transform is.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0)) {
        LookAt(target.Position(), worldUp);
    }
    // Rotates about `axis` (world) through `point` by `degrees`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    // keepWorld: the world pose stays (true) or the local one does (false).
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* Child(size_t i) const { return _children[i]; }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root();
    // Child by a path of names, "Panel/Button".
    Transform* Find(std::string_view path) const;

    // Grows whenever this world pose changes, also through an ancestor.
    uint64_t Version() const { return _version; }
    // Grows whenever any transform's world pose changes.
    static uint64_t Writes() { return _writes; }

    static glm::quat EulerToQuat(const glm::vec3& degrees);
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void MarkDirty();
    std::vector<Transform*>& SiblingList();

    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Scene* _rootOf = nullptr;  // the scene whose root list holds it
    bool _sweep = false;       // its children list is swept in this destroy pass
    mutable glm::mat4 _world{1};
    mutable bool _dirty = true;
    uint64_t _version = 1;
    static inline uint64_t _writes = 0;
};

}  // namespace platform
