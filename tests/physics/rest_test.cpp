// Bodies come to rest: a dropped box settles within 3 s of landing, a stack of
// ten stands and settles, and sleeping bodies read zero velocities.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// The game's "at rest": squared speeds of at most 0.05 * 0.05 (as a float).
constexpr float kRest = 0.05f * 0.05f;

using PhysicsRest = PhysicsFixture;

// The shape and starting rotation of one drop; every case starts at the same height.
struct DropCase {
    const char* name;
    ShapeDesc shape;
    glm::quat rotation;
};

TEST_F(PhysicsRest, DroppedBodySettlesWithinThreeSecondsOfLanding) {
    const DropCase cases[] = {
        {"flat box", ShapeDesc::Box(glm::vec3(1.0f)), glm::quat(1, 0, 0, 0)},
        {"tilted box", ShapeDesc::Box({1.0f, 0.5f, 2.0f}), glm::quat(glm::vec3(0.5f, 0.3f, 0.7f))},
        {"pyramid hull", ShapeDesc::ConvexHull({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0.8f, 0}}),
         glm::quat(glm::vec3(0.3f, 0.0f, 0.2f))},
        {"cylinder on end", ShapeDesc::Cylinder(0.4f, 1.0f), glm::quat(1, 0, 0, 0)},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.Clear();
        Floor();
        BodyDesc d;
        d.pose = {{0, 2.5f, 0}, c.rotation};
        BodyId b = world.CreateBody(d);
        Attach(b, c.shape);
        // -1 means not yet landed, and it also keeps the loop running.
        int landed = -1;
        for (int i = 0; i < 200 && landed < 0; ++i) {
            world.Step();
            if (!world.ContactEvents().empty()) landed = i;
        }
        ASSERT_GE(landed, 0);
        int restedAt = -1;
        // 150 steps are 3 s. Both the linear and the angular speed must be low in the same step,
        // so a body that spins in place does not count as resting.
        for (int i = 0; i < 150 && restedAt < 0; ++i) {
            world.Step();
            if (Length2(world.Velocity(b)) <= kRest && Length2(world.AngularVelocity(b)) <= kRest) restedAt = i;
        }
        EXPECT_GE(restedAt, 0) << "not at rest 3 s after landing";
        // Four more seconds let the body fall asleep, after which its velocities must be exactly
        // zero and not merely small.
        Steps(200);
        EXPECT_TRUE(world.IsSleeping(b));
        EXPECT_EQ(world.Velocity(b), glm::vec3(0.0f));
        EXPECT_EQ(world.AngularVelocity(b), glm::vec3(0.0f));
        // Uses the centre of mass because the pyramid's origin lies in its base and would be near
        // y = 0 when it stands upright.
        EXPECT_GT(world.WorldCenterOfMass(b).y, 0.2f);  // on the floor, not through it
    }
}

TEST_F(PhysicsRest, StackOfTenBoxesStandsAndSettles) {
    Floor();
    std::vector<BodyId> stack;
    // Boxes start 1 cm apart vertically and shifted sideways by 0, 1 or 2 cm, so the stack is
    // slightly uneven and has to close its gaps.
    for (int i = 0; i < 10; ++i) stack.push_back(Box({0.01f * (i % 3), 0.5f + 1.01f * i, 0}));
    bool allRest = false;
    for (int i = 0; i < 200 && !allRest; ++i) {
        world.Step();
        // Starts over at every step, so all ten boxes must be at rest in the same step and not one
        // after the other.
        allRest = true;
        for (BodyId b : stack)
            allRest = allRest && Length2(world.Velocity(b)) <= kRest && Length2(world.AngularVelocity(b)) <= kRest;
    }
    EXPECT_TRUE(allRest) << "the stack is still moving after 4 s";
    Steps(250);
    for (BodyId b : stack) {
        EXPECT_TRUE(world.IsSleeping(b));
        EXPECT_EQ(world.Velocity(b), glm::vec3(0.0f));
    }
    // Ten unit boxes put the top centre at 9.5, which leaves 0.2 for them sinking into each other.
    // With one box missing from under it, the top would be at 8.5.
    EXPECT_GT(world.BodyPose(stack.back()).position.y, 9.3f);  // still a stack
}

TEST_F(PhysicsRest, RemovingTheSupportWakesWhatRestedOnIt) {
    ColliderId shelf = StaticBox({0, 1, 0}, {2, 0.2f, 2});
    Floor();
    // The shelf's top is at 1.1, exactly where the box's underside starts.
    BodyId box = Box({0, 1.6f, 0});
    Steps(200);
    // The box must be asleep before its support goes, or the test would not show any waking.
    ASSERT_TRUE(world.IsSleeping(box));
    world.DestroyCollider(shelf);
    Steps(30);
    // The 30 steps last 0.6 s, and the fall of 1.1 m to the floor takes about 0.47 s. A box that
    // slept on would still be at 1.6.
    EXPECT_LT(world.BodyPose(box).position.y, 1.0f);
}

// A still kinematic shelf must not keep what rests on it awake (it jittered
// on for ever, so a tap one frame later met another arrangement); moving the
// shelf or taking it away still wakes the box, also after a rebuild of the world.
TEST_F(PhysicsRest, WhatRestsOnAStillKinematicBodySleepsAndWakesWhenItMovesOrGoes) {
    for (const char* how : {"moved", "disabled"}) {
        SCOPED_TRACE(how);
        world.Clear();
        Floor();
        BodyDesc d;
        d.pose.position = {0, 1, 0};
        d.kinematic = true;
        d.useGravity = false;
        BodyId shelf = world.CreateBody(d);
        Attach(shelf, ShapeDesc::Box({2, 0.2f, 2}));
        BodyId box = Box({0, 1.6f, 0});
        Steps(200);
        ASSERT_TRUE(world.IsSleeping(box));
        EXPECT_TRUE(world.IsSleeping(shelf));
        if (std::string(how) == "moved") {
            for (int i = 1; i <= 30; ++i) {
                world.MoveKinematic(shelf, {{0, 1 + 0.01f * i, 0}, glm::quat(1, 0, 0, 0)});
                world.Step();
            }
            EXPECT_FALSE(world.IsSleeping(box));
            EXPECT_GT(world.BodyPose(box).position.y, 1.75f) << "carried up";
        } else {
            // A launch rebuilds the world; the two sleepers then have no contact between them.
            BodyId far = Box({20, 5, 0});
            world.SetKinematic(far, true);
            world.Step();
            world.SetKinematic(far, false);
            world.Step();
            ASSERT_TRUE(world.IsSleeping(box));
            world.SetBodyEnabled(shelf, false);
            Steps(30);
            EXPECT_LT(world.BodyPose(box).position.y, 1.0f);
        }
    }
}

}  // namespace
}  // namespace physics_test
