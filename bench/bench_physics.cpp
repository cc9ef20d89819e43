// A pile of 500 boxes dropped on a floor, stepped 250 times (5 s: falling,
// tumbling, settling): once through platform::PhysicsWorld and once through a
// Bullet world built by hand with the same settings, in the same run.
// Reported: time per step, steps per second (items_per_second),
// and the engine's overhead over bare Bullet.
#include "platform/physics/physics_world.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBoxes = 500;
constexpr int kSteps = 250;
constexpr float kDelta = 0.02f;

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

// ---------------------------------------------------------------- through the engine

// Both piles meet with friction 0.6 the way Bullet builds it, the product of
// two sides of sqrt(0.6) (what the engine does for its default material), so
// that they behave alike and the comparison is of cost only.
float SideFriction() { return 0.7745967f; }

struct EnginePile {
    platform::PhysicsWorld world;
    std::vector<platform::BodyId> boxes;
    EnginePile() {
        const platform::PhysicsMaterialDesc material;  // the default: friction 0.6, no bounce
        platform::ColliderDesc floor;
        floor.pose.position = {0, -0.5f, 0};
        floor.shape = platform::ShapeDesc::Box({60, 1, 60});
        floor.material = material;
        world.CreateCollider(floor);
        for (const Placement& p : Pile()) {
            platform::BodyDesc d;
            d.pose = {p.position, p.rotation};
            platform::BodyId b = world.CreateBody(d);
            boxes.push_back(b);
            platform::ColliderDesc c;
            c.body = b;
            c.shape = platform::ShapeDesc::Box({1, 1, 1});
            c.material = material;
            world.CreateCollider(c);
        }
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

// The engine's settings, spelled out: the same friction, angular drag 0.05 at
// 50 steps/s (as the engine converts it), the same sleep thresholds.
struct BulletPile {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(30, 0.5f, 30)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BulletPile() {
        world.setGravity(btVector3(0, -9.81f, 0));
        const float friction = SideFriction();
        const float angularDamping = static_cast<float>(1.0 - std::pow(1.0 / (1.0 + 0.05 * double(kDelta)), 1.0 / kDelta));
        btRigidBody::btRigidBodyConstructionInfo floorInfo(0, nullptr, &floorShape);
        floorInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        floorInfo.m_friction = friction;
        bodies.push_back(std::make_unique<btRigidBody>(floorInfo));
        world.addRigidBody(bodies.back().get());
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
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BulletPile() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void Step() { world.stepSimulation(kDelta, 0, kDelta); }
    int Sleeping() const {
        int n = 0;
        for (auto& b : bodies)
            if (b->getActivationState() == ISLAND_SLEEPING) ++n;
        return n;
    }
};

template <class P>
void RunPile(benchmark::State& state) {
    // The engine's world sets Bullet's (process-wide) sleep delay; make sure both runs share it.
    { platform::PhysicsWorld settings; }
    for (auto _ : state) {
        state.PauseTiming();
        auto pile = std::make_unique<P>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) pile->Step();
        state.PauseTiming();
        pile.reset();
        state.ResumeTiming();
    }
    const double steps = double(state.iterations()) * kSteps;
    state.SetItemsProcessed(static_cast<int64_t>(steps));  // items_per_second = steps per second
    state.counters["time_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PileEngine(benchmark::State& state) { RunPile<EnginePile>(state); }
void BM_PileBullet(benchmark::State& state) { RunPile<BulletPile>(state); }

// Both, alternating inside one measurement, so that machine noise hits both alike.
void BM_PileOverhead(benchmark::State& state) {
    { platform::PhysicsWorld settings; }
    double engineSeconds = 0, bulletSeconds = 0;
    int engineSleeping = 0, bulletSleeping = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto engine = std::make_unique<EnginePile>();
        auto bullet = std::make_unique<BulletPile>();
        auto t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) engine->Step();
        auto t1 = Clock::now();
        for (int i = 0; i < kSteps; ++i) bullet->Step();
        auto t2 = Clock::now();
        engineSleeping = engine->Sleeping();
        bulletSleeping = bullet->Sleeping();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bulletSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double steps = double(state.iterations()) * kSteps;
    state.counters["engine_us_per_step"] = engineSeconds / steps * 1e6;
    state.counters["bullet_us_per_step"] = bulletSeconds / steps * 1e6;
    state.counters["overhead_pct"] = (engineSeconds / bulletSeconds - 1.0) * 100.0;
    // How alike the two piles ended up (boxes asleep after 5 s).
    state.counters["engine_asleep"] = engineSleeping;
    state.counters["bullet_asleep"] = bulletSleeping;
}

BENCHMARK(BM_PileEngine)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PileBullet)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PileOverhead)->Unit(benchmark::kMillisecond)->MinTime(6.0);

}  // namespace

BENCHMARK_MAIN();
