// Bodies: force modes, explosions, mass properties, handles, kinematic motion.
#include "tests/physics/physics_fixture.h"

#include "platform/core/log.h"

namespace physics_test {
namespace {

using PhysicsBodies = PhysicsFixture;

// The mode decides how force, mass and step combine: Force gives 10 * 0.02 / 2 = 0.1, Acceleration
// 10 * 0.02 = 0.2, Impulse 8 / 4 = 2, and VelocityChange the vector itself.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    glm::vec3 force;
    glm::vec3 expectedChange;  // after one 0.02 s step, no gravity
};

TEST_F(PhysicsBodies, ForceModesChangeVelocityAsDocumented) {
    const ForceCase cases[] = {
        {"force acts over the step, per mass", ForceMode::Force, 2.0f, {10, 0, 0}, {10 * 0.02f / 2, 0, 0}},
        {"acceleration ignores mass", ForceMode::Acceleration, 2.0f, {0, 10, 0}, {0, 10 * 0.02f, 0}},
        {"impulse changes velocity at once, per mass", ForceMode::Impulse, 4.0f, {0, 0, 8}, {0, 0, 2}},
        {"velocity change ignores mass", ForceMode::VelocityChange, 4.0f, {3, 0, 0}, {3, 0, 0}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row puts its body at the same spot, so the one from the row before has to go or
        // the two would overlap.
        world.Clear();
        BodyId b = Body({0, 10, 0}, c.mass, false);
        Attach(b, ShapeDesc::Sphere(0.5f));
        // Starting from a velocity other than zero shows that a force adds to it and does not
        // replace it.
        world.SetVelocity(b, {1, 1, 1});
        world.AddForce(b, c.force, c.mode);
        world.Step();
        const glm::vec3 dv = world.Velocity(b) - glm::vec3(1, 1, 1);
        EXPECT_NEAR(dv.x, c.expectedChange.x, 1e-5f);
        EXPECT_NEAR(dv.y, c.expectedChange.y, 1e-5f);
        EXPECT_NEAR(dv.z, c.expectedChange.z, 1e-5f);
        // Forces last one step only.
        world.Step();
        // With no new force and no gravity the second step must leave the velocity as the first
        // one left it.
        EXPECT_NEAR(glm::length(world.Velocity(b) - glm::vec3(1, 1, 1) - dv), 0.0f, 1e-5f);
    }
}

// The strength is force * (1 - distance / radius), so 2 m of 4 m gives 10 * 0.5 = 5; radius 0
// switches the fall-off and the limit off. The push points from the centre to the body, after the
// upward modifier has lowered the centre by that many metres.
struct ExplosionCase {
    const char* name;
    glm::vec3 body;
    float radius;
    float upwards;
    glm::vec3 expected;  // velocity change for force 10, centre at the origin
};

TEST_F(PhysicsBodies, ExplosionPushesAwayWithLinearFallOff) {
    // With the centre lowered to (0, -1, 0), a body at (1, 0, 0) lies along (1, 1, 0), so the
    // force of 10 splits into 10 / sqrt(2), about 7.07, on each of the two axes.
    const float s2 = 10.0f / std::sqrt(2.0f);
    const ExplosionCase cases[] = {
        {"full force next to the centre", {0.001f, 0, 0}, 4.0f, 0.0f, {10 * (1 - 0.001f / 4), 0, 0}},
        {"half force at half the radius", {2, 0, 0}, 4.0f, 0.0f, {5, 0, 0}},
        {"nothing beyond the radius", {4.5f, 0, 0}, 4.0f, 0.0f, {0, 0, 0}},
        {"radius 0 pushes everything fully", {0, 0, -50}, 0.0f, 0.0f, {0, 0, -10}},
        {"upward modifier lowers the centre", {1, 0, 0}, 0.0f, 1.0f, {s2, s2, 0}},
        {"centre lowered below a body above it", {0, 1, 0}, 0.0f, 2.0f, {0, 10, 0}},
    };
    for (const ExplosionCase& c : cases) {
        SCOPED_TRACE(c.name);
        BodyId b = Body(c.body, 1.0f, false);
        Attach(b, ShapeDesc::Sphere(0.25f));
        // A velocity change takes effect at once, so the result can be read without a step.
        world.AddExplosionForce(b, 10.0f, {0, 0, 0}, c.radius, c.upwards, ForceMode::VelocityChange);
        const glm::vec3 v = world.Velocity(b);
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
        world.DestroyBody(b);
    }
}

TEST_F(PhysicsBodies, ExplosionUsesTheCentreOfMass) {
    // Colliders only to the right: the centre of mass sits at x = 3, beyond the 2.5 radius.
    BodyId b = Body({0, 0, 0}, 1.0f, false);
    Attach(b, ShapeDesc::Box({1, 1, 1}), {3, 0, 0});
    EXPECT_EQ(world.CenterOfMass(b), glm::vec3(3, 0, 0));
    // Distance is taken to the centre of mass: 3 is beyond 2.5, so nothing happens. Taken to the
    // body's origin it would be 0 and give the full push.
    world.AddExplosionForce(b, 10.0f, {0, 0, 0}, 2.5f, 0.0f, ForceMode::VelocityChange);
    EXPECT_EQ(world.Velocity(b), glm::vec3(0.0f));
}

// The centre is the sum of volume * offset over the sum of volumes. For the third row that is (1 *
// 0 + 3 * 4) / (1 + 3) = 3.
struct ComCase {
    const char* name;
    std::vector<std::pair<glm::vec3, glm::vec3>> boxes;  // offset, size
    glm::vec3 expected;
};

TEST_F(PhysicsBodies, CentreOfMassIsTheVolumeWeightedColliderCentre) {
    const ComCase cases[] = {
        {"single box off-centre", {{{0, 2, 0}, {1, 1, 1}}}, {0, 2, 0}},
        {"two equal boxes", {{{-1, 0, 0}, {1, 1, 1}}, {{1, 0, 0}, {1, 1, 1}}}, {0, 0, 0}},
        {"bigger box weighs more", {{{0, 0, 0}, {1, 1, 1}}, {{4, 0, 0}, {3, 1, 1}}}, {3, 0, 0}},
    };
    for (const ComCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A body away from the origin tells the two queries apart: CenterOfMass is relative to the
        // body, WorldCenterOfMass adds its position.
        BodyId b = Body({5, 5, 5});
        for (auto& [offset, size] : c.boxes) Attach(b, ShapeDesc::Box(size), offset);
        // Read without a step in between, so attaching a collider has to update the centre of mass
        // by itself.
        const glm::vec3 com = world.CenterOfMass(b);
        EXPECT_NEAR(glm::length(com - c.expected), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(world.WorldCenterOfMass(b) - (c.expected + glm::vec3(5))), 0.0f, 1e-5f);
        // The body's own frame does not move when the centre of mass does.
        EXPECT_NEAR(glm::length(world.BodyPose(b).position - glm::vec3(5)), 0.0f, 1e-5f);
        world.DestroyBody(b);
    }
}

// A handle is a slot index plus a generation. Destroying a body frees the slot for reuse, and the
// changed generation is what makes old handles to it fail.
TEST_F(PhysicsBodies, StaleHandlesFailAndDoNotReachTheNewOccupant) {
    BodyId first = Box({0, 5, 0});
    world.DestroyBody(first);
    EXPECT_FALSE(world.IsValid(first));
    BodyId second = Box({0, 5, 0});
    EXPECT_TRUE(world.IsValid(second));
    EXPECT_EQ(first.index, second.index);  // the slot is reused, with a new generation
    EXPECT_NE(first, second);

    Log::Clear();
    // The write must be logged and dropped. If the index alone were compared, it would set the
    // second box moving, since that box now sits in the same slot.
    world.SetVelocity(first, {100, 0, 0});
    EXPECT_TRUE(Log::Contains("SetVelocity on a body that does not exist"));
    EXPECT_EQ(world.Velocity(second), glm::vec3(0.0f));
    // A default-made handle refers to no body, so it can stand for "none".
    EXPECT_FALSE(world.IsValid(BodyId{}));
}

TEST_F(PhysicsBodies, BadInputIsRefusedWithAMessage) {
    Log::Clear();
    BodyDesc massless;
    massless.mass = 0.0f;
    // A refused creation returns a handle that tests false and leaves the reason in the log.
    EXPECT_FALSE(world.CreateBody(massless));
    EXPECT_TRUE(Log::Contains("mass must be a positive number"));

    ColliderDesc hull;
    hull.shape = ShapeDesc::ConvexHull({});
    EXPECT_FALSE(world.CreateCollider(hull));
    EXPECT_TRUE(Log::Contains("convex hull has no points"));

    ColliderDesc badLayer;
    // Layers are bits of a 32-bit mask, so 31 is the highest one and 32 the first to be refused.
    badLayer.layer = 32;
    EXPECT_FALSE(world.CreateCollider(badLayer));
    EXPECT_TRUE(Log::Contains("layer 32 is outside 0..31"));
    // Neither refused collider may leave anything behind in the world.
    EXPECT_EQ(world.ColliderCount(), 0);
}

TEST_F(PhysicsBodies, DestroyingABodyLeavesItsCollidersStaticWhereTheyWere) {
    BodyId b = Body({2, 3, 0}, 1.0f, false);
    // The offset is relative to the body, so the collider sits at (2, 3, 0) + (1, 0, 0) = (3, 3,
    // 0). That world position is what has to survive once the body is gone.
    ColliderId c = Attach(b, ShapeDesc::Box({1, 1, 1}), {1, 0, 0});
    world.Step();
    world.DestroyBody(b);
    ASSERT_TRUE(world.IsValid(c));
    // No body means static; the overlap query below shows that the collider is still part of the
    // world.
    EXPECT_FALSE(world.ColliderBody(c));
    EXPECT_NEAR(glm::length(world.ColliderWorldPose(c).position - glm::vec3(3, 3, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(world.OverlapSphere({3, 3, 0}, 0.1f).size(), 1u);
}

// The same for a collider that was switched off first (as when a whole object
// goes): it joins the world where it was once switched on again, and stops a ball.
TEST_F(PhysicsBodies, ADisabledColliderOfADestroyedBodyComesBackStaticWhereItWas) {
    BodyId b = Body({2, 3, 0}, 1.0f, false);
    ColliderId c = Attach(b, ShapeDesc::Box({2, 0.2f, 2}), {1, 0, 0});
    world.Step();
    world.SetColliderEnabled(c, false);
    world.DestroyBody(b);
    // Without a body the collider's pose is a world pose, so this names the place where it was and
    // not an offset.
    world.SetColliderPose(c, {{3, 3, 0}, glm::quat(1, 0, 0, 0)});
    // While disabled it must stay out of queries, even though it has just been given a pose.
    EXPECT_TRUE(world.OverlapSphere({3, 3, 0}, 0.1f).empty());
    world.SetColliderEnabled(c, true);
    EXPECT_EQ(world.OverlapSphere({3, 3, 0}, 0.1f).size(), 1u);
    BodyId ball = Ball({3, 5, 0});
    for (int i = 0; i < 100; ++i) world.Step();
    // The slab is 0.2 thick around y = 3, so its top is at 3.1, and the ball's centre rests its
    // radius of 0.5 above that.
    EXPECT_NEAR(world.BodyPose(ball).position.y, 3.1f + 0.5f, 0.05f);
}

TEST_F(PhysicsBodies, KinematicBodyGetsTheVelocityOfItsMoves) {
    BodyDesc d;
    d.kinematic = true;
    BodyId k = world.CreateBody(d);
    Attach(k, ShapeDesc::Sphere(0.5f));
    world.Step();
    // A kinematic move is a target for the next step. The body gets the velocity that takes it
    // there: 0.1 m in 0.02 s is 5 m/s.
    world.MoveKinematic(k, {{0.1f, 0, 0}, glm::quat(1, 0, 0, 0)});
    world.Step();
    EXPECT_NEAR(world.Velocity(k).x, 0.1f / 0.02f, 1e-3f);
    EXPECT_NEAR(world.BodyPose(k).position.x, 0.1f, 1e-6f);
    // A teleport is not a move.
    world.SetBodyPose(k, {{5, 0, 0}, glm::quat(1, 0, 0, 0)});
    world.Step();
    // The jump to x = 5 must give no velocity, and the 5 m/s of the earlier move must be gone too.
    EXPECT_NEAR(glm::length(world.Velocity(k)), 0.0f, 1e-5f);
}

TEST_F(PhysicsBodies, DisabledBodyKeepsItsVelocitiesAndLeavesTheWorld) {
    BodyId b = Ball({0, 5, 0});
    world.SetVelocity(b, {2, 0, 0});
    world.Step();
    // Taken after a step, so it holds some fall speed besides the 2 m/s along x; both must be
    // kept.
    const glm::vec3 v = world.Velocity(b);
    world.SetBodyEnabled(b, false);
    Steps(5);
    EXPECT_EQ(world.Velocity(b), v);
    EXPECT_TRUE(world.OverlapSphere(world.BodyPose(b).position, 0.1f).empty());
    // The ray runs along x straight through the ball's place, so a hit would mean that it is still
    // in the world.
    EXPECT_FALSE(world.Raycast({-5, world.BodyPose(b).position.y, 0}, {1, 0, 0}));
    world.SetBodyEnabled(b, true);
    world.Step();
    // The first step moved it 2 * 0.02 = 0.04 m. Getting beyond that shows that the kept velocity
    // works again.
    EXPECT_GT(world.BodyPose(b).position.x, 0.04f);
}

}  // namespace
}  // namespace physics_test
