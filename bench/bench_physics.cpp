// A pile of 500 boxes dropped on a floor, stepped 250 times at the game's
// fixed step (5 s: falling, tumbling, settling), three ways in one run:
//   components: objects with a Rigidbody, a BoxCollider and a component that
//               hears contacts, stepped by PhysicsSystem::Step (the game's
//               physics hook: transform sync, step, pose write-back, contact
//               delivery);
//   world:      the same pile straight on platform::PhysicsWorld;
//   bullet:     a Bullet world built by hand with the same settings.
// The three piles are stepped in turns of 25 steps, the order rotating from
// one turn to the next, so machine noise hits them alike. Reported: CPU
// microseconds per step of each, and components_x / world_x, their time over
// bare Bullet's.
// Goal: components_x at most 1.05.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/colliders.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/routine/scheduler.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int kBoxes = 500;
constexpr int kSteps = 250;
constexpr int kTurn = 25;  // steps in a row of one pile
constexpr float kDelta = static_cast<float>(platform::Time::kFixedDelta);
constexpr double kGoal = 1.05;

struct Placement {
    glm::vec3 position;
    glm::quat rotation;
};

// 10 x 10 x 5 boxes, a little apart and turned, so that the pile tumbles as it lands.
std::vector<Placement> Pile() {
    std::vector<Placement> pile;
    for (int i = 0; i < kBoxes; ++i) {
        const int x = i % 10, z = (i / 10) % 10, y = i / 100;
        const float jitter = std::fmod(i * 0.37f, 0.3f);
        pile.push_back({{x * 1.2f - 6.0f + jitter, 1.0f + y * 1.3f, z * 1.2f - 6.0f - jitter},
                        glm::quat(glm::vec3(0.1f * jitter, 0.7f * i, 0.2f * jitter))});
    }
    return pile;
}

// ---------------------------------------------------------------- through the components

// What a level block does with a contact: look at who it met.
class ContactCounter : public platform::Component {
public:
    void OnContactBegin(const platform::Contact& c) override {
        if (c.otherBody) ++contacts;
    }
    int contacts = 0;
};

void FreshEngine() {
    platform::Log::SetEchoToStderr(false);
    platform::SceneManager::Reset();
    platform::RoutineScheduler::Reset();
    platform::PhysicsSystem::Reset();
    platform::SceneManager::PersistentScene();
}

struct ComponentPile {
    std::vector<platform::GameObject*> objects;
    std::vector<platform::Rigidbody*> bodies;
    ComponentPile() {
        FreshEngine();
        platform::GameObject* floor = platform::GameObject::Create("floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->SetSize({60, 1, 60});
        objects.push_back(floor);
        for (const Placement& p : Pile()) {
            platform::GameObject* box = platform::GameObject::Create("box");
            box->GetTransform().SetPositionAndRotation(p.position, p.rotation);
            box->AddComponent<platform::BoxCollider>();
            bodies.push_back(box->AddComponent<platform::Rigidbody>());
            box->AddComponent<ContactCounter>();
            objects.push_back(box);
        }
        platform::PhysicsSystem::SyncTransforms();
        platform::PhysicsSystem::World().ApplyPendingChanges();
    }
    ~ComponentPile() {
        for (platform::GameObject* go : objects) platform::Destroy(go);
        platform::World::FlushDestroys();
        FreshEngine();
    }
    void Step() { platform::PhysicsSystem::Step(); }
    int Sleeping() const {
        int n = 0;
        for (const platform::Rigidbody* b : bodies)
            if (b->IsSleeping()) ++n;
        return n;
    }
};

// ---------------------------------------------------------------- the world layer alone

struct WorldPile {
    platform::PhysicsWorld world;
    std::vector<platform::BodyId> boxes;
    WorldPile() {
        const platform::PhysicsMaterialDesc material;  // the default: friction 0.6, no bounce
        for (const Placement& p : Pile()) {
            platform::BodyDesc d;
            d.pose = {p.position, glm::normalize(p.rotation)};  // as a transform keeps it
            platform::BodyId b = world.CreateBody(d);
            boxes.push_back(b);
            platform::ColliderDesc c;
            c.body = b;
            c.shape = platform::ShapeDesc::Box({1, 1, 1});
            c.material = material;
            world.CreateCollider(c);
        }
        // Last, as the components' floor: its collider joins at the first sync, after the bodies.
        platform::ColliderDesc floor;
        floor.pose.position = {0, -0.5f, 0};
        floor.shape = platform::ShapeDesc::Box({60, 1, 60});
        floor.material = material;
        world.CreateCollider(floor);
        world.ApplyPendingChanges();
    }
    void Step() { world.Step(); }
    int Sleeping() const {
        int n = 0;
        for (platform::BodyId b : boxes)
            if (world.IsSleeping(b)) ++n;
        return n;
    }
};

// ---------------------------------------------------------------- Bullet by hand

// The engine's settings, spelled out: the floor a static collision object,
// friction 0.6 as the product of two sides of sqrt(0.6) (what the engine does
// for its default material), angular drag 0.05 converted as the engine does,
// the same sleep thresholds and swept-collision threshold.
struct BulletPile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(30, 0.5f, 30)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BulletPile() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float friction = 0.7745967f;
        const float angularDamping = static_cast<float>(1.0 - std::pow(1.0 / (1.0 + 0.05 * double(kDelta)), 1.0 / kDelta));
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        for (const Placement& p : Pile()) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
            const glm::quat q = glm::normalize(p.rotation);
            info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                                                     btVector3(p.position.x, p.position.y, p.position.z));
            info.m_friction = friction;
            info.m_angularDamping = angularDamping;
            info.m_linearSleepingThreshold = 0.05f;
            info.m_angularSleepingThreshold = 0.05f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setCcdMotionThreshold(0.5f);  // half the box, swept as a sphere of 0.8 of that
            bodies.back()->setCcdSweptSphereRadius(0.4f);
            world.addRigidBody(bodies.back().get());
        }
        // Last, as in the engine's piles.
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setInterpolationWorldTransform(floor.getWorldTransform());
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setFriction(friction);
        floor.setRestitution(0.0f);
        world.addCollisionObject(&floor);
    }
    ~BulletPile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }
    void Step() { world.stepSimulation(kDelta, 0, kDelta); }
    int Sleeping() const {
        int n = 0;
        for (auto& b : bodies)
            if (b->getActivationState() == ISLAND_SLEEPING) ++n;
        return n;
    }
};

// ---------------------------------------------------------------- the measurement

// CPU time of this thread: a busy machine's other programs do not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Tally {
    double seconds = 0;
    int asleep = 0;
};

// Builds a pile (not timed), steps it kSteps times (timed), drops it (not timed).
template <class P>
void RunOne(Tally& tally) {
    auto pile = std::make_unique<P>();
    const double t0 = ThreadSeconds();
    for (int i = 0; i < kSteps; ++i) pile->Step();
    tally.seconds += ThreadSeconds() - t0;
    tally.asleep = pile->Sleeping();
}

template <class P>
void TimedSteps(P& pile, Tally& tally) {
    const double t0 = ThreadSeconds();
    for (int i = 0; i < kTurn; ++i) pile.Step();
    tally.seconds += ThreadSeconds() - t0;
}

void BM_PhysicsPile(benchmark::State& state) {
    // The engine's world sets Bullet's (process-wide) sleep delay; make sure all runs share it.
    { platform::PhysicsWorld settings; }
    Tally components, world, bullet;
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<ComponentPile>();
        auto w = std::make_unique<WorldPile>();
        auto b = std::make_unique<BulletPile>();
        state.ResumeTiming();
        // In turns of kTurn steps, the order turning each time, so that a busy
        // moment of the machine falls on all three alike.
        for (int turn = 0; turn < kSteps / kTurn; ++turn) {
            for (int k = 0; k < 3; ++k) {
                switch ((turn + k) % 3) {
                    case 0: TimedSteps(*c, components); break;
                    case 1: TimedSteps(*w, world); break;
                    case 2: TimedSteps(*b, bullet); break;
                }
            }
        }
        state.PauseTiming();
        components.asleep = c->Sleeping();
        world.asleep = w->Sleeping();
        bullet.asleep = b->Sleeping();
        c.reset();
        w.reset();
        b.reset();
        state.ResumeTiming();
    }
    const double steps = double(state.iterations()) * kSteps;
    state.counters["components_us"] = components.seconds / steps * 1e6;
    state.counters["world_us"] = world.seconds / steps * 1e6;
    state.counters["bullet_us"] = bullet.seconds / steps * 1e6;
    state.counters["components_x"] = components.seconds / bullet.seconds;
    state.counters["world_x"] = world.seconds / bullet.seconds;
    state.counters["goal_x"] = kGoal;
    // How alike the piles ended up (boxes asleep after 5 s).
    state.counters["components_asleep"] = components.asleep;
    state.counters["world_asleep"] = world.asleep;
    state.counters["bullet_asleep"] = bullet.asleep;
    state.SetLabel(components.seconds / bullet.seconds <= kGoal ? "components within goal" : "components over goal");
}

BENCHMARK(BM_PhysicsPile)->Unit(benchmark::kMillisecond)->MinTime(10.0);

// One layer on its own, for a profiler (perf record --benchmark_filter=Alone/0):
// 0 components, 1 world, 2 bullet.
void BM_PhysicsPileAlone(benchmark::State& state) {
    { platform::PhysicsWorld settings; }
    Tally tally;
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: RunOne<ComponentPile>(tally); break;
            case 1: RunOne<WorldPile>(tally); break;
            default: RunOne<BulletPile>(tally); break;
        }
    }
    state.counters["us_per_step"] = tally.seconds / (double(state.iterations()) * kSteps) * 1e6;
    state.counters["asleep"] = tally.asleep;
}
BENCHMARK(BM_PhysicsPileAlone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
