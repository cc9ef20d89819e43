// The same scene gives bit-identical poses after 1,000 steps: in two fresh
// worlds, in a world that held and lost other content first, and in another
// process.
#include "platform/physics/physics_world.h"
#include "tests/physics/bit_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <limits.h>
#include <unistd.h>

namespace physics_test {
namespace {

using namespace platform;

// A tumbling pile: boxes, a compound, balls thrown into it. Returns its bodies.
std::vector<BodyId> LoadPile(PhysicsWorld& world, float shift = 0.0f) {
    // Order of creation and of the returned list matters: 0 to 39 are the boxes, 40 the compound,
    // 41 to 43 the balls. PlayPile picks a body by its index here and hashes them in this order,
    // so adding or reordering anything changes the result.
    std::vector<BodyId> bodies;
    ColliderDesc floor;
    floor.pose.position = {shift, -0.5f, 0};
    floor.shape = ShapeDesc::Box({30, 1, 30});
    world.CreateCollider(floor);
    for (int i = 0; i < 40; ++i) {
        BodyDesc d;
        // Four columns, two rows and five layers of eight: i = 13 gives column 1, row 1, layer 1,
        // so x = shift - 0.45, y = 1.6, z = 1.05. The growing yaw makes some neighbours overlap at
        // the start, which sets the pile moving.
        d.pose.position = {shift + (i % 4) * 1.05f - 1.5f, 0.5f + (i / 8) * 1.1f, ((i / 4) % 2) * 1.05f};
        d.pose.rotation = glm::quat(glm::vec3(0.0f, 0.1f * i, 0.0f));
        d.mass = 1.0f + (i % 3);
        BodyId b = world.CreateBody(d);
        ColliderDesc c;
        c.body = b;
        c.shape = ShapeDesc::Box({1, 1, 1});
        world.CreateCollider(c);
        bodies.push_back(b);
    }
    BodyDesc t;
    t.pose.position = {shift, 8, 0};
    BodyId tee = world.CreateBody(t);
    // The literal offsets make the exact comparison with 0 below reliable: the first part is the
    // crossbar, the second the capsule under it.
    for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(0, -0.75f, 0)}) {
        ColliderDesc c;
        c.body = tee;
        c.pose.position = at;
        c.shape = at.y == 0 ? ShapeDesc::Box({2, 0.5f, 0.5f}) : ShapeDesc::Capsule(0.25f, 1.0f);
        world.CreateCollider(c);
    }
    bodies.push_back(tee);
    for (int i = 0; i < 3; ++i) {
        BodyDesc d;
        d.pose.position = {shift - 8.0f, 2.0f + i, -1.0f + i};
        d.velocity = {12, 2, 0};
        BodyId ball = world.CreateBody(d);
        ColliderDesc c;
        c.body = ball;
        c.shape = ShapeDesc::Sphere(0.4f);
        c.material.bounciness = 0.5f;
        world.CreateCollider(c);
        bodies.push_back(ball);
    }
    return bodies;
}

// Folds the contact event count of each step into the hash, then every body's final pose and
// velocities, so runs that differ on the way but end alike are still told apart. The list needs at
// least six bodies.
uint64_t PlayPile(PhysicsWorld& world, const std::vector<BodyId>& bodies) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 1000; ++i) {
        world.Step();
        h = Mix(h, static_cast<float>(world.ContactEvents().size()));
        // Pushes one box of the bottom layer after step 301, so the remaining 699 steps also cover
        // a disturbed pile.
        if (i == 300) world.AddExplosionForce(bodies[5], 200.0f, {0, 0, 0}, 6.0f, 1.0f);
    }
    for (BodyId b : bodies) {
        const Pose p = world.BodyPose(b);
        h = Mix(h, p.position);
        h = Mix(Mix(h, glm::vec3(p.rotation.x, p.rotation.y, p.rotation.z)), p.rotation.w);
        h = Mix(h, world.Velocity(b));
    }
    return h;
}

// Content that stays loaded across scenes, like the game scene's pedestal and ball.
BodyId LoadPersistent(PhysicsWorld& world) {
    // Must be created first: EarlierScenesLeaveNoTrace recognises the pedestal by collider index
    // 0.
    ColliderDesc pedestal;
    pedestal.pose.position = {0, -5, 0};
    pedestal.shape = ShapeDesc::Box({4, 1, 4});
    world.CreateCollider(pedestal);
    BodyDesc ball;
    ball.kinematic = true;
    ball.pose.position = {0, 3, -12};
    BodyId b = world.CreateBody(ball);
    ColliderDesc c;
    c.body = b;
    c.shape = ShapeDesc::Sphere(0.3f);
    world.CreateCollider(c);
    return b;
}

// Loads the persistent content before the pile, the same order in which the reused world gets it.
uint64_t FreshRun() {
    PhysicsWorld world;
    LoadPersistent(world);
    return PlayPile(world, LoadPile(world));
}

TEST(PhysicsDeterminism, TwoFreshWorldsAgreeBitForBit) {
    EXPECT_EQ(FreshRun(), FreshRun());
}

TEST(PhysicsDeterminism, EarlierScenesLeaveNoTrace) {
    const uint64_t reference = FreshRun();

    PhysicsWorld world;
    BodyId ball = LoadPersistent(world);
    // Another scene: loaded, played, partly destroyed mid-play, then unloaded.
    std::vector<BodyId> other = LoadPile(world, 3.0f);
    for (int i = 0; i < 400; ++i) {
        world.Step();
        // The id stays in the list after this, hence the validity check in the clean-up loop.
        if (i == 100) world.DestroyBody(other[7]);
        world.MoveKinematic(ball, {{0.01f * i, 3, -12}, glm::quat(1, 0, 0, 0)});
    }
    for (BodyId b : other)
        if (world.IsValid(b)) world.DestroyBody(b);
    // Its floor and the colliders the destroyed bodies left behind.
    std::vector<ColliderId> leftovers = world.OverlapSphere({3, 0, 0}, 5000.0f);  // balls may have rolled off and fallen
    // Bodies go first, so that their colliders count as bodiless here; the kinematic ball's
    // collider still has its body and is kept.
    for (ColliderId c : leftovers)
        if (!world.ColliderBody(c) && c.index != 0) world.DestroyCollider(c);  // index 0: the pedestal
    // The loop left the ball near x = 4; this is the pose LoadPersistent gives it.
    world.SetBodyPose(ball, {{0, 3, -12}, glm::quat(1, 0, 0, 0)});
    ASSERT_EQ(world.BodyCount(), 1);
    ASSERT_EQ(world.ColliderCount(), 2);  // pedestal and ball

    EXPECT_EQ(PlayPile(world, LoadPile(world)), reference);
}

// Run by the test below in a child process; prints the hash.
TEST(PhysicsDeterminism, ChildProcessPrintsItsHash) {
    if (!std::getenv("QUELLIX_PHYSICS_HASH_CHILD")) GTEST_SKIP() << "only run as the child of AcrossProcesses";
    std::printf("physics-hash=%llu\n", static_cast<unsigned long long>(FreshRun()));
}

TEST(PhysicsDeterminism, TwoProcessesAgreeBitForBit) {
    char self[PATH_MAX] = {};
    // readlink adds no terminator, so the last byte of the zeroed buffer is held back for it.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // The variable is set for the child alone, and the filter keeps the child from running this
    // test and starting further processes.
    const std::string command = std::string("QUELLIX_PHYSICS_HASH_CHILD=1 '") + self +
                                "' --gtest_filter=PhysicsDeterminism.ChildProcessPrintsItsHash 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    // gtest prints its own lines to the same stream, so the hash has to be searched for. A skipped
    // child prints no marker and fails here with its output.
    const size_t at = output.find("physics-hash=");
    ASSERT_NE(at, std::string::npos) << output;
    // 13 is the length of "physics-hash="; stoull stops at the line break after the digits.
    const unsigned long long child = std::stoull(output.substr(at + 13));
    EXPECT_EQ(child, FreshRun());
}

}  // namespace
}  // namespace physics_test
