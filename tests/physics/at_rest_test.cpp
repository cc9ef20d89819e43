// The work skipped for objects at rest changes nothing: a scene that settles,
// lies asleep and is then woken in each way the game can wake it (no
// rebuild in between) gives the same bits at every step with the shortcuts
// on as with Bullet doing all the work.
#include "platform/physics/physics_world.h"
#include "tests/physics/bit_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace physics_test {
namespace {

using namespace platform;

struct Scene {
    std::vector<BodyId> bodies;
    ColliderId block;     // a static block that things lean on
    BodyId plank;         // kinematic, with a box resting on it
    BodyId ball;          // resting on the floor, away from the pile
    ColliderId heavyBox;  // a collider of the pile whose material changes
};

ColliderId Static(PhysicsWorld& w, glm::vec3 at, ShapeDesc shape, bool trigger = false) {
    ColliderDesc d;
    d.pose.position = at;
    d.shape = std::move(shape);
    d.trigger = trigger;
    return w.CreateCollider(d);
}

BodyId Dynamic(PhysicsWorld& w, glm::vec3 at, std::vector<std::pair<ShapeDesc, glm::vec3>> parts,
               bool kinematic = false, ColliderId* first = nullptr) {
    BodyDesc b;
    b.pose.position = at;
    b.pose.rotation = glm::quat(glm::vec3(0.0f, 0.3f * at.x, 0.0f));
    b.kinematic = kinematic;
    const BodyId body = w.CreateBody(b);
    for (auto& [shape, offset] : parts) {
        ColliderDesc c;
        c.body = body;
        c.pose.position = offset;
        c.shape = shape;
        const ColliderId id = w.CreateCollider(c);
        if (first && !*first) *first = id;
    }
    return body;
}

// Every kind of shape the levels use, on static and kinematic supports, and a trigger beside them.
Scene Build(PhysicsWorld& w) {
    Scene s;
    Static(w, {0, -0.5f, 0}, ShapeDesc::Box({20, 1, 20}));
    Static(w, {0, 0.5f, 0}, ShapeDesc::Cylinder(1.5f, 1.0f));  // a pedestal
    s.block = Static(w, {2.6f, 1.0f, 0}, ShapeDesc::Box({0.4f, 2.0f, 2.0f}));
    Static(w, {-2.5f, 0.5f, 0}, ShapeDesc::Box({1, 1, 1}), true);
    for (int i = 0; i < 3; ++i)
        s.bodies.push_back(Dynamic(w, {-0.3f + 0.6f * i, 1.3f, 0}, {{ShapeDesc::Box({0.55f, 0.6f, 0.55f}), {}}},
                                   false, i == 1 ? &s.heavyBox : nullptr));
    s.bodies.push_back(Dynamic(w, {0, 1.95f, 0}, {{ShapeDesc::Box({1.8f, 0.3f, 0.6f}), {}}}));
    s.bodies.push_back(Dynamic(w, {0.2f, 2.5f, 0}, {{ShapeDesc::Capsule(0.2f, 0.8f, 0), {}}}));
    s.bodies.push_back(Dynamic(w, {2.1f, 0.45f, 0},
                               {{ShapeDesc::ConvexHull({{-0.3f, -0.4f, -0.3f}, {0.3f, -0.4f, -0.3f},
                                                        {-0.3f, -0.4f, 0.3f}, {0.3f, -0.4f, 0.3f},
                                                        {-0.3f, 0.4f, 0}, {0.3f, 0.4f, 0}}),
                                 {}}}));
    s.bodies.push_back(Dynamic(w, {-1.8f, 0.3f, 1.5f},  // a compound of two boxes
                               {{ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {-0.25f, 0, 0}},
                                {ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {0.3f, 0.05f, 0}}}));
    s.plank = Dynamic(w, {0, 0.25f, -2.5f}, {{ShapeDesc::Box({2, 0.5f, 1}), {}}}, true);
    s.bodies.push_back(Dynamic(w, {0, 0.8f, -2.5f}, {{ShapeDesc::Box({0.5f, 0.5f, 0.5f}), {}}}));
    s.ball = Dynamic(w, {-6, 0.3f, 0}, {{ShapeDesc::Sphere(0.3f), {}}});
    s.bodies.push_back(s.ball);
    return s;
}

uint64_t HashStep(PhysicsWorld& w, const Scene& s, uint64_t h) {
    h = Mix(h, float(w.ContactEvents().size()));
    h = Mix(h, float(w.TriggerEvents().size()));
    for (BodyId b : s.bodies) {
        const Pose p = w.BodyPose(b);
        h = Mix(Mix(h, p.position), glm::vec3(p.rotation.x, p.rotation.y, p.rotation.z));
        h = Mix(Mix(h, p.rotation.w), w.Velocity(b));
    }
    return h;
}

struct Played {
    uint64_t hash = 1469598103934665603ull;
    uint64_t shortcuts = 0;
    int asleep = 0;  // bodies asleep when woken
    int moved = 0;   // bodies that moved after it
};

// Settles, lies still for 200 steps, is woken by `wake`, plays on.
Played Play(bool shortcuts, const std::function<void(PhysicsWorld&, const Scene&)>& wake) {
    PhysicsWorld w;
    w.SetRestShortcuts(shortcuts);
    const Scene s = Build(w);
    Played r;
    for (int i = 0; i < 900; ++i) {
        w.Step();
        r.hash = HashStep(w, s, r.hash);
    }
    std::vector<Pose> before;
    for (BodyId b : s.bodies) {
        r.asleep += w.IsSleeping(b) ? 1 : 0;
        before.push_back(w.BodyPose(b));
    }
    wake(w, s);
    for (int i = 0; i < 600; ++i) {
        w.Step();
        r.hash = HashStep(w, s, r.hash);
    }
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        const Pose now = w.BodyPose(s.bodies[i]);
        r.moved += std::memcmp(&before[i], &now, sizeof(Pose)) != 0 ? 1 : 0;
    }
    r.shortcuts = w.RestShortcutsTaken();
    return r;
}

struct WakeCase {
    const char* name;
    std::function<void(PhysicsWorld&, const Scene&)> wake;
};

TEST(PhysicsAtRest, WokenInEveryWayTheStepsAreTheSameBitsWithAndWithoutShortcuts) {
    const WakeCase cases[] = {
        {"an explosion", [](PhysicsWorld& w, const Scene& s) {
             for (BodyId b : s.bodies) w.AddExplosionForce(b, 40.0f, {0.5f, 1.0f, 1.0f}, 3.0f, 0.5f, ForceMode::Impulse);
         }},
        {"a ball rolled into the pile", [](PhysicsWorld& w, const Scene& s) { w.SetVelocity(s.ball, {9, 5, 0}); }},
        {"a static block moved away", [](PhysicsWorld& w, const Scene& s) {
             w.SetColliderPose(s.block, {{3.2f, 1.0f, 0}, glm::quat(1, 0, 0, 0)});
         }},
        {"the kinematic plank tilted", [](PhysicsWorld& w, const Scene& s) {
             w.MoveKinematic(s.plank, {{0, 0.3f, -2.5f}, glm::quat(glm::vec3(0.3f, 0, 0))});
         }},
        {"a material changed in its sleep, then a ball", [](PhysicsWorld& w, const Scene& s) {
             PhysicsMaterialDesc ice;
             ice.friction = 0.02f;
             w.SetColliderMaterial(s.heavyBox, ice);
             for (int i = 0; i < 50; ++i) w.Step();
             w.SetVelocity(s.ball, {9, 5, 0});
         }},
        {"a body put back where it lay", [](PhysicsWorld& w, const Scene& s) {
             w.SetBodyPose(s.bodies[0], w.BodyPose(s.bodies[0]));
         }},
        {"a body lifted off and dropped", [](PhysicsWorld& w, const Scene& s) {
             Pose p = w.BodyPose(s.bodies[3]);
             p.position.y += 1.5f;
             w.SetBodyPose(s.bodies[3], p);
         }},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Played with = Play(true, c.wake);
        const Played without = Play(false, c.wake);
        EXPECT_EQ(with.hash, without.hash);
        EXPECT_GE(with.asleep, 8) << "the scene should lie asleep before it is woken";
        EXPECT_GT(with.shortcuts, 0u);
        EXPECT_EQ(without.shortcuts, 0u);
        EXPECT_GE(with.moved, 2) << "the scene should move once woken";
    }
}

}  // namespace
}  // namespace physics_test
