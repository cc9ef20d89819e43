// The bridge between components and the world: who is registered, what the
// transforms say, what the world says back, and who hears about contacts.
#include "platform/physics/physics_system.h"

#include "platform/app/frame_activity.h"
#include "platform/core/assets.h"
#include "platform/core/changes.h"
#include "platform/core/game_object.h"
#include "platform/core/json_reader.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/rigidbody.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {

namespace {

// Everything a sync reads can only change through these counters moving.
struct Counters {
    uint64_t transforms = 0, changes = 0, fields = 0, materials = 0, bodies = 0, colliders = 0;
    bool operator==(const Counters&) const = default;
};

struct State {
    std::unique_ptr<PhysicsWorld> world;
    PhysicsSettings settings;
    // Registration order, with holes like the colliders'.
    std::vector<Rigidbody*> bodies;
    bool bodyHoles = false;
    // Registration order; an unregistered collider leaves a hole (null) that
    // is closed before the next walk, so releasing many stays linear.
    std::vector<Collider*> colliders;
    bool colliderHoles = false;
    // Grows whenever a Rigidbody joins, leaves, is enabled or disabled: while
    // it stands still, every collider keeps the body it found last time.
    uint64_t bodyEpoch = 1;
    // Grows when a collider joins or leaves.
    uint64_t colliderEpoch = 1;
    // What the last full sync (or the step's own pose writes after it) left
    // behind; while nothing moved since, the next sync has nothing to do.
    Counters settled;
    bool settledValid = false;
    bool followers = false;  // a collider's shape follows another component: always look
    // Scratch of the step: event copies, colliders a pose write carries along.
    std::vector<ContactEvent> contacts;
    std::vector<TriggerEvent> triggers;
    std::vector<Collider*> carried;
};

// Never destroyed: components may outlive static destruction at exit.
State& S() {
    static State* state = new State;
    return *state;
}

Counters Now(const State& s) {
    return {Transform::Writes(), Changes::Version(), Collider::FieldEdits(), PhysicMaterial::Edits(), s.bodyEpoch,
            s.colliderEpoch};
}

// A kinematic body travels to where its transform went (and so has a
// velocity that pushes what it meets) unless the jump is too big for a move
// within one step: a reset to a far place is a teleport.
constexpr float kMaxKinematicStep = 1.0f;  // metres per step (50 m/s)

bool IsSmallMove(const Pose& from, const Pose& to) {
    return glm::length(to.position - from.position) <= kMaxKinematicStep &&
           std::fabs(glm::dot(from.rotation, to.rotation)) >= 0.7071f;  // at most 90 degrees
}

bool SamePose(const Pose& a, const Pose& b) { return a.position == b.position && a.rotation == b.rotation; }

bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
    return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height && a.axis == b.axis &&
           a.points == b.points;
}

Pose TransformPose(const Transform& t) { return {t.Position(), t.Rotation()}; }

// The product of local scales up to the root: stable while bodies turn
// (a world matrix would wobble in the last bits).
glm::vec3 ChainScale(const Transform* t) {
    glm::vec3 s(1.0f);
    for (; t; t = t->Parent()) s *= t->LocalScale();
    return s;
}

glm::mat4 LocalMatrix(const Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.LocalRotation());
    m[0] *= t.LocalScale().x;
    m[1] *= t.LocalScale().y;
    m[2] *= t.LocalScale().z;
    m[3] = glm::vec4(t.LocalPosition(), 1.0f);
    return m;
}

// Splits a matrix into a rigid pose (at `centre`) and the scale along its axes.
void Decompose(const glm::mat4& m, const glm::vec3& centre, Pose& pose, glm::vec3& scale) {
    scale = {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
    glm::mat3 r(glm::vec3(m[0]) / std::max(scale.x, 1e-12f), glm::vec3(m[1]) / std::max(scale.y, 1e-12f),
                glm::vec3(m[2]) / std::max(scale.z, 1e-12f));
    pose.rotation = glm::normalize(glm::quat_cast(r));
    pose.position = glm::vec3(m * glm::vec4(centre, 1.0f));
}

// The nearest active and enabled Rigidbody on the collider's object or above it.
Rigidbody* FindBody(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (Rigidbody* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

// The collider's pose and scale: in its body's frame (from local transforms
// only, so it does not change while the body moves) or in the world.
void ColliderPlacement(const Collider& c, const Rigidbody* body, Pose& pose, glm::vec3& scale) {
    const Transform& own = c.GetTransform();
    if (!body) {
        Decompose(own.LocalToWorldMatrix(), c.Center(), pose, scale);
        scale = glm::abs(ChainScale(&own));
        return;
    }
    const Transform* bodyTransform = &body->GetTransform();
    glm::mat4 m(1.0f);
    for (const Transform* t = &own; t && t != bodyTransform; t = t->Parent()) m = LocalMatrix(*t) * m;
    const glm::vec3 bodyScale = ChainScale(bodyTransform);
    m = glm::mat4(glm::vec4(bodyScale.x, 0, 0, 0), glm::vec4(0, bodyScale.y, 0, 0), glm::vec4(0, 0, bodyScale.z, 0),
                  glm::vec4(0, 0, 0, 1)) * m;
    Decompose(m, c.Center(), pose, scale);
}

ColliderDesc DescribeCollider(Collider& c, const Rigidbody* body, const Pose& pose, const ShapeDesc& shape) {
    ColliderDesc d;
    d.body = body ? body->Handle() : BodyId{};
    d.pose = pose;
    d.shape = shape;
    d.material = c.SharedMaterial() ? c.SharedMaterial()->Desc() : PhysicsMaterialDesc{};
    d.trigger = c.IsTrigger();
    d.layer = c.GetGameObject().Layer();
    d.userData = &c;
    return d;
}

template <class F>
void DeliverToSide(Collider* collider, Rigidbody* body, F&& send) {
    GameObject& own = collider->GetGameObject();
    send(own);
    if (body && &body->GetGameObject() != &own) send(body->GetGameObject());
}

}  // namespace

// ---------------------------------------------------------------- world and settings

PhysicsWorld& PhysicsSystem::World() {
    State& s = S();
    if (!s.world) {
        s.world = std::make_unique<PhysicsWorld>();
        LoadSettings();
    }
    return *s.world;
}

const PhysicsSettings& PhysicsSystem::Settings() {
    World();
    return S().settings;
}

bool PhysicsSystem::LoadSettings(const std::string& path) {
    World();
    auto text = Assets::ReadText(path);
    if (!text) {
        ApplySettings(PhysicsSettings{});  // no file: the defaults
        return true;
    }
    std::string error;
    auto json = ParseJson(*text, path, &error);
    if (!json) {
        Log::Error("Physics settings " + error + "; keeping the current settings");
        return false;
    }
    auto settings = PhysicsSettings::Parse(*json, &error);
    if (!settings) {
        Log::Error("Physics settings " + path + ": " + error + "; keeping the current settings");
        return false;
    }
    ApplySettings(*settings);
    return true;
}

void PhysicsSystem::ApplySettings(const PhysicsSettings& settings) {
    PhysicsWorld& w = World();  // first, as a new world reads the file
    S().settings = settings;
    settings.ApplyTo(w);
}

void PhysicsSystem::CompactColliders() {
    State& s = S();
    if (!s.colliderHoles) return;
    std::erase(s.colliders, nullptr);
    for (size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->_registryIndex = i;
    s.colliderHoles = false;
}

void PhysicsSystem::CompactBodies() {
    State& s = S();
    if (!s.bodyHoles) return;
    std::erase(s.bodies, nullptr);
    for (size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->_registryIndex = i;
    s.bodyHoles = false;
}

void PhysicsSystem::SetColliderBody(Collider& c, Rigidbody* body) {
    if (c._body == body) return;
    if (Rigidbody* old = c._body) {
        Collider* last = old->_colliders.back();
        old->_colliders[c._bodySlot] = last;
        last->_bodySlot = c._bodySlot;
        old->_colliders.pop_back();
    }
    c._body = body;
    if (body) {
        c._bodySlot = body->_colliders.size();
        body->_colliders.push_back(&c);
    }
}

void PhysicsSystem::Reset() {
    State& s = S();
    CompactColliders();
    CompactBodies();
    for (Rigidbody* b : s.bodies) {
        b->_handle = {};
        b->_inWorld = false;
        b->_registered = false;
    }
    for (Collider* c : s.colliders) {
        c->_handle = {};
        c->_inWorld = false;
        SetColliderBody(*c, nullptr);
        c->_registered = false;
    }
    s.bodies.clear();
    s.colliders.clear();
    s.settledValid = false;
    s.world.reset();
    s.settings = PhysicsSettings{};
    PhysicMaterial::ClearCache();
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::BodiesChanged() { ++S().bodyEpoch; }

void PhysicsSystem::Register(Rigidbody& body) {
    if (body._registered) return;
    // The last step moved a body: it is awake, and the frame is drawn.
    static const bool probe = (FrameActivity::AddProbe("bodies", [] { return !World().MovedBodies().empty(); }), true);
    (void)probe;
    BodiesChanged();
    body._registered = true;
    body._registryIndex = S().bodies.size();
    S().bodies.push_back(&body);
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    State& s = S();
    if (!body._registered) return;
    BodiesChanged();
    body._registered = false;
    s.bodies[body._registryIndex] = nullptr;
    s.bodyHoles = true;
    // Its colliders become static until the next sync finds a body.
    while (!body._colliders.empty()) SetColliderBody(*body._colliders.back(), nullptr);
    if (body._handle && s.world) s.world->DestroyBody(body._handle);
    body._handle = {};
    body._inWorld = false;
}

void PhysicsSystem::Register(Collider& collider) {
    if (collider._registered) return;
    ++S().colliderEpoch;
    collider._registered = true;
    collider._registryIndex = S().colliders.size();
    S().colliders.push_back(&collider);
}

void PhysicsSystem::Unregister(Collider& collider) {
    State& s = S();
    if (!collider._registered) return;
    ++s.colliderEpoch;
    collider._registered = false;
    s.colliders[collider._registryIndex] = nullptr;
    s.colliderHoles = true;
    if (collider._handle && s.world) s.world->DestroyCollider(collider._handle);
    collider._handle = {};
    collider._inWorld = false;
    SetColliderBody(collider, nullptr);
}

Rigidbody* PhysicsSystem::BodyOwner(BodyId id) {
    PhysicsWorld& w = World();
    return w.IsValid(id) ? static_cast<Rigidbody*>(w.BodyUserData(id)) : nullptr;
}

Collider* PhysicsSystem::ColliderOwner(ColliderId id) {
    PhysicsWorld& w = World();
    return w.IsValid(id) ? static_cast<Collider*>(w.ColliderUserData(id)) : nullptr;
}

BodyId PhysicsSystem::EnsureBody(Rigidbody& body) {
    if (body._handle) return body._handle;
    PhysicsWorld& w = World();
    Register(body);
    BodyDesc d;
    d.pose = TransformPose(body.GetTransform());
    d.mass = body._mass > 0.0f ? body._mass : 1.0f;
    d.drag = body._drag;
    d.angularDrag = body._angularDrag;
    d.useGravity = body._useGravity;
    d.kinematic = body._isKinematic;
    body._handle = w.CreateBody(d);
    w.SetBodyUserData(body._handle, &body);
    body._inWorld = body.IsActiveAndEnabled();
    w.SetBodyEnabled(body._handle, body._inWorld);
    body._transformVersion = body.GetTransform().Version();
    return body._handle;
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::SyncTransforms() {
    State& s = S();
    CompactColliders();
    CompactBodies();
    PhysicsWorld& w = World();
    if (s.settledValid && !s.followers && Now(s) == s.settled) return;
    s.followers = false;
    for (Rigidbody* rb : s.bodies) {
        if (!rb->IsActiveAndEnabled()) continue;
        const BodyId id = EnsureBody(*rb);
        const Transform& t = rb->GetTransform();
        if (!rb->_inWorld) {
            w.SetBodyEnabled(id, true);
            w.SetBodyPose(id, TransformPose(t));
            rb->_inWorld = true;
        } else if (t.Version() != rb->_transformVersion) {
            // Game code moved it: kinematic bodies travel there, others jump.
            const Pose target = TransformPose(t);
            if (rb->_isKinematic && IsSmallMove(w.BodyPose(id), target)) w.MoveKinematic(id, target);
            else w.SetBodyPose(id, target);
        }
        rb->_transformVersion = t.Version();
    }
    for (Collider* c : s.colliders) {
        if (!c->IsActiveAndEnabled()) continue;
        const bool follows = c->ShapeFollowsOtherComponents();
        s.followers = s.followers || follows;
        // Nobody touched it: the same body as last time (or none), the same
        // place on it (a step that moved the body carried its colliders along,
        // see WritePose), the same fields, layer and material.
        if (c->_handle && c->_inWorld && c->_bodyEpoch == s.bodyEpoch &&
            c->GetTransform().Version() == c->_transformVersion && c->_fieldVersion == c->_fieldVersionSeen &&
            c->_layer == c->GetGameObject().Layer() &&
            (!c->_materialSeen || c->_materialVersion == c->_materialSeen->Version())) {
            if (follows) {
                const ShapeDesc shape = c->Shape(c->_shapeScale);
                if (!SameShape(shape, c->_shape)) {
                    w.SetColliderShape(c->_handle, shape);
                    c->_shape = shape;
                }
            }
            continue;
        }
        Rigidbody* body = FindBody(*c);
        Pose pose;
        glm::vec3 scale;
        ColliderPlacement(*c, body, pose, scale);
        const ShapeDesc shape = c->Shape(scale);
        c->_shapeScale = scale;
        if (!c->_handle) {
            c->_handle = w.CreateCollider(DescribeCollider(*c, body, pose, shape));
            if (!c->_handle) continue;  // logged; the component stays out of the world
        } else {
            if (body != c->_body) w.AttachCollider(c->_handle, body ? body->Handle() : BodyId{}, pose);
            else if (!SamePose(pose, c->_pose)) w.SetColliderPose(c->_handle, pose);
            if (!SameShape(shape, c->_shape)) w.SetColliderShape(c->_handle, shape);
            if (c->_layer != c->GetGameObject().Layer()) w.SetColliderLayer(c->_handle, c->GetGameObject().Layer());
            if (c->_trigger != c->IsTrigger()) w.SetTrigger(c->_handle, c->IsTrigger());
            const PhysicMaterial* m = c->SharedMaterial().get();
            if (m != c->_materialSeen || (m && m->Version() != c->_materialVersion))
                w.SetColliderMaterial(c->_handle, m ? m->Desc() : PhysicsMaterialDesc{});
            if (!w.IsColliderEnabled(c->_handle)) w.SetColliderEnabled(c->_handle, true);
        }
        c->_inWorld = true;
        SetColliderBody(*c, body);
        c->_pose = pose;
        c->_shape = shape;
        c->_layer = c->GetGameObject().Layer();
        c->_trigger = c->IsTrigger();
        c->_materialSeen = c->SharedMaterial().get();
        c->_materialVersion = c->_materialSeen ? c->_materialSeen->Version() : 0;
        c->_fieldVersionSeen = c->_fieldVersion;
        c->_bodyEpoch = s.bodyEpoch;
        c->_transformVersion = c->GetTransform().Version();
    }
    s.settled = Now(s);
    s.settledValid = true;
}

// The step moved the body: its transform follows, and the colliders that the
// sync found in place stay known to be in place (they move with the body).
void PhysicsSystem::WritePose(Rigidbody& rb, const Pose& pose) {
    State& s = S();
    s.carried.clear();
    for (Collider* c : rb._colliders)
        if (c->GetTransform().Version() == c->_transformVersion) s.carried.push_back(c);
    Transform& t = rb.GetTransform();
    t.SetPositionAndRotation(pose.position, pose.rotation);
    rb._writtenPose = pose;
    rb._transformVersion = t.Version();
    for (Collider* c : s.carried) c->_transformVersion = c->GetTransform().Version();
}

std::shared_ptr<const PhysicsWorld::Snapshot> PhysicsSystem::TakeSnapshot() {
    SyncTransforms();
    return World().TakeSnapshot();
}

bool PhysicsSystem::RestoreSnapshot(const PhysicsWorld::Snapshot& snapshot) {
    State& s = S();
    PhysicsWorld& w = World();
    SyncTransforms();
    if (!w.RestoreSnapshot(snapshot)) return false;
    for (Rigidbody* rb : s.bodies)
        if (rb && rb->_handle) rb->_inWorld = w.IsBodyEnabled(rb->_handle);  // the snapshot says
    for (Rigidbody* rb : s.bodies) {
        if (!rb->_handle) continue;
        if (!rb->_isKinematic && rb->IsActiveAndEnabled()) {
            const Pose pose = w.BodyPose(rb->_handle);
            rb->GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
            rb->_writtenPose = pose;
        }
    }
    for (Rigidbody* rb : s.bodies)
        if (rb->_handle) rb->_transformVersion = rb->GetTransform().Version();
    return true;
}

void PhysicsSystem::Step() {
    State& s = S();
    PhysicsWorld& w = World();
    SyncTransforms();
    w.Step();
    const Counters beforeWrites = Now(s);

    // Poses back to the transforms: those of the bodies that moved, then of
    // any body a moving body above it carried off its own pose. Versions are
    // taken once all are written, so a body under another moving body is not
    // mistaken for a game-code move.
    // (A body in the list is in the simulation, so its component is active and enabled.)
    bool carriedOthers = false;  // a written body has children, which may hold bodies
    for (const PhysicsWorld::MovedBody& m : w.MovedBodies()) {
        auto* rb = static_cast<Rigidbody*>(m.userData);
        if (!rb || rb->_isKinematic) continue;
        if (SamePose(m.pose, rb->_writtenPose) && rb->GetTransform().Version() == rb->_transformVersion) continue;
        WritePose(*rb, m.pose);
        carriedOthers = carriedOthers || rb->GetTransform().ChildCount() > 0;
    }
    if (carriedOthers) {
        for (Rigidbody* rb : s.bodies) {
            if (!rb || !rb->_handle) continue;
            if (!rb->_isKinematic && rb->IsActiveAndEnabled() && rb->GetTransform().Version() != rb->_transformVersion)
                WritePose(*rb, w.BodyPose(rb->_handle));
            rb->_transformVersion = rb->GetTransform().Version();
        }
    }

    // Only the step's own writes since the sync: the next sync has nothing to look at.
    if (s.settledValid && s.settled == beforeWrites) s.settled = Now(s);

    // Copies: handlers may add or remove colliders, which changes the world's lists.
    std::vector<ContactEvent>& contacts = s.contacts;
    std::vector<TriggerEvent>& triggers = s.triggers;
    contacts.assign(w.ContactEvents().begin(), w.ContactEvents().end());
    triggers.assign(w.TriggerEvents().begin(), w.TriggerEvents().end());
    for (const ContactEvent& e : contacts) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = ColliderOwner(side == 0 ? e.a : e.b);
            Collider* other = ColliderOwner(side == 0 ? e.b : e.a);
            if (!self || !other) break;
            Contact c;
            c.thisCollider = self;
            c.otherCollider = other;
            c.otherBody = other->AttachedRigidbody();
            c.otherObject = &other->GetGameObject();
            c.relativeVelocity = side == 0 ? -e.relativeVelocity : e.relativeVelocity;
            c.pointCount = e.pointCount;
            for (int i = 0; i < e.pointCount; ++i) {
                c.points[i] = e.points[i];
                if (side == 1) c.points[i].normal = -c.points[i].normal;
            }
            DeliverToSide(self, self->AttachedRigidbody(), [&](GameObject& go) { go.SendContactBegin(c); });
        }
    }
    for (const TriggerEvent& e : triggers) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = ColliderOwner(side == 0 ? e.trigger : e.other);
            Collider* other = ColliderOwner(side == 0 ? e.other : e.trigger);
            if (!self || !other) break;
            DeliverToSide(self, self->AttachedRigidbody(), [&](GameObject& go) { go.SendTriggerEnter(*other); });
        }
    }
}

}  // namespace platform
