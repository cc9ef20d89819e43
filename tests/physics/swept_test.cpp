// Swept collision: a fast ball cannot pass a thin piece of glass seen edge-on
// or the joint between two blocks, whatever its speed. Without the sweep the
// faster shots cross in one step and never touch.
#include <gtest/gtest.h>

#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

constexpr float kBallRadius = 0.25f;

class SweptTest : public PhysicsFixture, public ::testing::WithParamInterface<float> {
protected:
    BodyId Ball(glm::vec3 at, glm::vec3 velocity) {
        BodyDesc d;
        d.pose.position = at;
        d.useGravity = false;
        d.velocity = velocity;
        const BodyId ball = world.CreateBody(d);
        ballCollider = Attach(ball, ShapeDesc::Sphere(kBallRadius));
        return ball;
    }
    // Steps until the ball meets one of `targets` (true) or has flown `steps` steps.
    bool Hits(const std::vector<ColliderId>& targets, int steps = 100) {
        for (int i = 0; i < steps; ++i) {
            world.Step();
            for (const ContactEvent& e : world.ContactEvents())
                for (ColliderId t : targets)
                    if ((e.a == ballCollider && e.b == t) || (e.b == ballCollider && e.a == t)) return true;
        }
        return false;
    }
    ColliderId ballCollider;
};

TEST_P(SweptTest, AFastBallHitsTheThinEdgeOfAGlassPiece) {
    // A pane 5 cm thick, floating, its edge towards the ball; the ball's centre
    // 10 cm above the pane's middle, so it meets the edge with its lower half.
    const BodyId glass = Body({4.0f, 0.0f, 0.0f}, 1.0f, false);
    const ColliderId pane = Attach(glass, ShapeDesc::Box({1.0f, 0.05f, 1.0f}));
    const BodyId ball = Ball({0.0f, 0.1f, 0.0f}, {GetParam(), 0.0f, 0.0f});
    EXPECT_TRUE(Hits({pane})) << GetParam() << " m/s";
    EXPECT_LT(world.BodyPose(ball).position.x, 4.5f + kBallRadius) << "the ball went through the glass";
}

TEST_P(SweptTest, AFastBallHitsTheJointOfTwoBlocks) {
    // Two unit blocks side by side, the ball aimed at the line where they meet.
    const BodyId left = Body({4.0f, 0.0f, -0.5f}, 1.0f, false);
    const BodyId right = Body({4.0f, 0.0f, 0.5f}, 1.0f, false);
    const ColliderId a = Attach(left, ShapeDesc::Box(glm::vec3(1.0f)));
    const ColliderId b = Attach(right, ShapeDesc::Box(glm::vec3(1.0f)));
    const BodyId ball = Ball({0.0f, 0.0f, 0.0f}, {GetParam(), 0.0f, 0.0f});
    EXPECT_TRUE(Hits({a, b})) << GetParam() << " m/s";
    EXPECT_LT(world.BodyPose(ball).position.x, 4.5f + kBallRadius) << "the ball went between the blocks";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SweptTest, ::testing::Values(10.0f, 30.0f, 60.0f, 120.0f, 250.0f));

}  // namespace
}  // namespace physics_test
