/*
 * Stores a local pose per transform and derives the world pose through the chain of parents.
 * Setters write local values and flag the whole subtree; the world matrix is cached and rebuilt on
 * the next read. World setters first convert into the parent's space. A transform sits in at most
 * one sibling list, its parent's children or its scene's roots, and SetParent keeps that list, the
 * scene and the active state in step.
 */
#include "platform/core/transform.h"

#include "platform/core/changes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace platform {

glm::quat Transform::EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // Applied Z, then X, then Y: q = Y * X * Z.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (d[i] < 0) d[i] += 360.f;
        // Also needed after the line above: -0.000001 + 360 rounds to exactly 360 in a float, and
        // this brings it back to 0, keeping the range at 0 up to but not including 360.
        if (d[i] >= 360.f) d[i] -= 360.f;
    }
    return d;
}

void Transform::MarkDirty() {
    _dirty = true;
    ++_version;
    ++_writes;
    // Descends even into children that are already dirty, since their versions must grow with
    // every change; stopping early would hide a move from whoever compares versions.
    for (Transform* c : _children) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s != _localScale) Changes::Mark();  // interface elements scale with it
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (_dirty) {
        // Read from right to left: a point is scaled, then rotated, then moved, and only then
        // taken through the parent's matrix.
        glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1), _localScale);
        // The recursion refreshes stale ancestors first. A clean flag can be relied on because a
        // change to an ancestor marks everything below it.
        _world = _parent ? _parent->LocalToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? glm::vec3(glm::inverse(_parent->LocalToWorldMatrix()) * glm::vec4(p, 1)) : p);
}

// Multiplies rotations up the chain instead of taking them from the world matrix, where scale is
// mixed in.
glm::quat Transform::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

// Writes both parts before a single MarkDirty, so the subtree is walked once and the version grows
// by one.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (_parent) {
        _localPosition = glm::vec3(glm::inverse(_parent->LocalToWorldMatrix()) * glm::vec4(p, 1));
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * q);
    } else {
        _localPosition = p;
        _localRotation = glm::normalize(q);
    }
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

// A per-axis product, exact only while no rotated child hangs under an unevenly scaled parent;
// that case shears, which three factors cannot express.
glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(p, 1));
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Turns the offset from the pivot and adds it back: 90 degrees about +Y through the origin
    // takes (1, 0, 0) to (0, 0, -1).
    glm::vec3 p = point + q * (Position() - point);
    SetPositionAndRotation(p, q * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 to = target - Position();
    // Compares the squared length, so targets nearer than about 0.000001 units count as the same
    // place and have no direction to normalize.
    if (glm::dot(to, to) < 1e-12f) return;
    const glm::vec3 forward = glm::normalize(to);
    glm::vec3 up = glm::dot(worldUp, worldUp) < 1e-12f ? glm::vec3(0, 1, 0) : glm::normalize(worldUp);
    // Straight along the up axis: any up across it will do.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    SetRotation(glm::quatLookAtLH(forward, up));
}

std::vector<Transform*>& Transform::SiblingList() {
    if (_parent) return _parent->_children;
    return GetGameObject().GetScene()->RootList();
}

int Transform::SiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    // Without a parent or a scene there is no list to be ordered in.
    if (!_parent && !GetGameObject().GetScene()) return;
    auto& list = SiblingList();
    Changes::Mark();
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the size is the last valid place: moving A to 5 in A, B, C
    // leaves two entries, gives 2 and yields B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
    // parenting to itself.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// Takes one name per pass: "Panel/Button" looks for Panel, then for Button among its children. The
// first sibling with a matching name is followed with no return to later ones, and an empty path
// gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->GetGameObject().Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Changes::Mark();
    GameObject& go = GetGameObject();
    // The world pose has to be read before the links change, as it is computed through the old
    // parent.
    const glm::vec3 p = Position();
    const glm::quat r = Rotation();
    const glm::vec3 s = LossyScale();

    if (_parent) {
        auto& c = _parent->_children;
        c.erase(std::find(c.begin(), c.end(), this));
    } else if (go.GetScene()) {
        go.GetScene()->RemoveRoot(this);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        Scene* target = parent->GetGameObject().GetScene();
        // Joining a parent in another scene takes the whole subtree along.
        if (target && target != go.GetScene()) go.MoveToScene(target);
    } else if (go.GetScene()) {
        go.GetScene()->AddRoot(this);
    }
    if (keepWorld) {
        if (parent) {
            _localPosition = glm::vec3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(p, 1));
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * r);
            // Undoes the new parent's scale per axis: world scale 2 under a parent of 4 becomes
            // local 0.5.
            _localScale = s / parent->LossyScale();
        } else {
            _localPosition = p;
            _localRotation = r;
            _localScale = s;
        }
    }
    // Needed when the local pose is kept too, because the same local values give a different world
    // pose under the new parent.
    MarkDirty();
    // Active state depends on the ancestors, so it is worked out again here; a transform without a
    // parent counts as being under an active one.
    go.RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

}  // namespace platform
