// Contact-begin and trigger-enter events, the layer matrix and material combining.
#include "tests/physics/physics_fixture.h"

#include <map>
#include <utility>

namespace physics_test {
namespace {

using PhysicsContacts = PhysicsFixture;

using PairCount = std::map<std::pair<uint32_t, uint32_t>, int>;

// Orders the two indices, so a pair gets the same key whichever collider an event names first: (7,
// 2) and (2, 7) both become (2, 7).
std::pair<uint32_t, uint32_t> Pair(ColliderId a, ColliderId b) {
    return a.index < b.index ? std::make_pair(a.index, b.index) : std::make_pair(b.index, a.index);
}

TEST_F(PhysicsContacts, ContactBeginsOnceForEachTouchingPair) {
    ColliderId floor = Floor();
    // A box resting, bouncing a little and then sleeping on the floor, and a
    // two-collider body landing flat: one event for each collider pair.
    BodyId box = Body({-3, 2, 0});
    ColliderId boxCollider = Attach(box, ShapeDesc::Box({1, 1, 1}));
    // The twin's boxes span x 1.9 to 2.9 and 3.1 to 4.1 and the single box -3.5 to -2.5, so each
    // can touch the floor but none starts near another. Any fourth pair would be a false event.
    BodyId twin = Body({3, 1, 0});
    ColliderId left = Attach(twin, ShapeDesc::Box({1, 1, 1}), {-0.6f, 0, 0});
    ColliderId right = Attach(twin, ShapeDesc::Box({1, 1, 1}), {0.6f, 0, 0});

    PairCount counts;
    // 250 steps are 5 s at 0.02 s a step, enough for the box to land, settle and fall asleep. An
    // event repeated during rest or on going to sleep would push a count above 1.
    for (int i = 0; i < 250; ++i) {
        world.Step();
        for (const ContactEvent& e : world.ContactEvents()) {
            ++counts[Pair(e.a, e.b)];
            EXPECT_GT(e.pointCount, 0);
        }
    }
    // Checked before the lookups below, because operator[] inserts a missing key and would change
    // the size. With three keys in all and three distinct pairs at 1, no other pair can have
    // touched.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[Pair(boxCollider, floor)], 1);
    EXPECT_EQ(counts[Pair(left, floor)], 1);
    EXPECT_EQ(counts[Pair(right, floor)], 1);
    EXPECT_TRUE(world.IsSleeping(box));
}

TEST_F(PhysicsContacts, ContactEventDescribesTheImpact) {
    ColliderId floor = Floor();
    BodyId ball = Ball({0, 3, 0});
    std::vector<ContactEvent> events;
    // Stops at the first step that reports something, so the events are those of the landing.
    // Falling 2.5 m takes about 0.71 s, some 36 of the 60 steps.
    for (int i = 0; i < 60 && events.empty(); ++i) {
        world.Step();
        events = world.ContactEvents();
    }
    // An assertion that ends the test, since events[0] is read right after it.
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    EXPECT_EQ(e.a, floor);  // created first
    EXPECT_EQ(e.bodyB, ball);
    // The floor is a collider without a body, so its side of the event carries a null body id.
    EXPECT_FALSE(e.bodyA);
    // Falling 2.5 m: about 7 m/s downwards; a minus b is the floor's view, so upwards.
    EXPECT_NEAR(e.relativeVelocity.y, std::sqrt(2 * 9.81f * 2.5f), 0.3f);
    EXPECT_NEAR(e.points[0].normal.y, -1.0f, 1e-3f);  // from the ball towards the floor
    EXPECT_NEAR(e.points[0].point.y, 0.0f, 0.1f);
}

TEST_F(PhysicsContacts, ContactBeginsAgainAfterSeparating) {
    Floor();
    BodyId ball = Ball({0, 0.5f, 0});
    // The ball starts exactly touching the floor, and these steps use up its first contact event,
    // which is not counted below.
    Steps(5);
    // Lifting the ball to y = 3 separates the pair. It lands again after about 36 of the 100 steps
    // and then rests, so a total of 1 shows both that the contact is reported anew and that
    // resting adds nothing.
    world.SetBodyPose(ball, {{0, 3, 0}, glm::quat(1, 0, 0, 0)});
    int begins = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step();
        begins += static_cast<int>(world.ContactEvents().size());
    }
    EXPECT_EQ(begins, 1);
}

struct TriggerCase {
    const char* name;
    bool movingTrigger;  // the trigger rides on a kinematic body and sweeps over a static box
    bool madeLater = false;  // created solid, turned into a trigger before the first step
};

TEST_F(PhysicsContacts, TriggerEnteredOnceWhileInside) {
    const TriggerCase cases[] = {{"body falls through a static trigger", false},
                                 {"kinematic trigger sweeps over a static box", true},
                                 {"body falls through a static box made a trigger", false, true}};
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.Clear();
        ColliderId trigger, other;
        BodyId mover;
        if (!c.movingTrigger) {
            trigger = StaticBox({0, 0, 0}, {4, 4, 4}, 0, !c.madeLater);
            if (c.madeLater) world.SetTrigger(trigger, true);
            mover = Ball({0, 4, 0});
            other = {};
        } else {
            other = StaticBox({0, 0, 0}, {1, 1, 1});
            BodyDesc d;
            d.kinematic = true;
            d.pose.position = {-5, 0, 0};
            mover = world.CreateBody(d);
            trigger = Attach(mover, ShapeDesc::Sphere(1.0f), {0, 0, 0}, 0, true);
        }
        std::vector<TriggerEvent> events;
        for (int i = 0; i < 100; ++i) {
            if (c.movingTrigger) world.MoveKinematic(mover, {{-5 + 0.05f * i, 0, 0}, glm::quat(1, 0, 0, 0)});
            world.Step();
            for (const TriggerEvent& e : world.TriggerEvents()) events.push_back(e);
            EXPECT_TRUE(world.ContactEvents().empty());
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].trigger, trigger);
        if (c.movingTrigger) {
            EXPECT_EQ(events[0].other, other);
        }
        EXPECT_EQ(events[0].otherBody ? 1 : 0, c.movingTrigger ? 0 : 1);
    }
}

TEST_F(PhysicsContacts, DisabledCollidersReceiveNothing) {
    StaticBox({0, 0, 0}, {4, 4, 4}, 0, true);
    Floor();
    BodyId ball = Ball({0, 3, 0});
    ColliderId ballCollider{};
    // Ball gives back only the body, so its collider is found by a small sphere at the ball's
    // centre and matched by body.
    for (auto id : world.OverlapSphere({0, 3, 0}, 0.1f))
        if (world.ColliderBody(id) == ball) ballCollider = id;
    ASSERT_TRUE(ballCollider);
    world.SetColliderEnabled(ballCollider, false);
    for (int i = 0; i < 60; ++i) {
        world.Step();
        EXPECT_TRUE(world.TriggerEvents().empty());
        EXPECT_TRUE(world.ContactEvents().empty());
    }
    // Free fall for 1.2 s covers about 7 m, so the ball ends near y = -4, while a ball held by the
    // floor would stay near 0.5.
    EXPECT_LT(world.BodyPose(ball).position.y, -1.0f);  // nothing held it either
}

TEST_F(PhysicsContacts, LayerMatrixDecidesWhatCollides) {
    for (bool collide : {true, false}) {
        SCOPED_TRACE(collide ? "layers collide" : "layers ignore each other");
        world.Clear();
        world.SetLayersCollide(8, 9, collide);
        Floor(9);
        BodyId box = Box({0, 1, 0}, glm::vec3(1.0f), 1.0f, 8);
        Steps(60);
        // The box starts half a metre above the floor. After 1.2 s it either rests near y = 0.5 or
        // has fallen through to about -6, so the sign of y tells which.
        EXPECT_EQ(world.BodyPose(box).position.y > 0.0f, collide);
        world.SetLayersCollide(8, 9, true);
    }
}

// Fastest rise after a ball dropped from 2 m bounces on the floor.
float Rebound(PhysicsWorld& world, PhysicsMaterialDesc ballMaterial, PhysicsMaterialDesc floorMaterial) {
    world.Clear();
    ColliderDesc floor;
    floor.pose.position = {0, -0.5f, 0};
    floor.shape = ShapeDesc::Box({20, 1, 20});
    floor.material = floorMaterial;
    world.CreateCollider(floor);
    BodyDesc d;
    // The ball falls 1.5 m before it touches and hits at about 5.4 m/s after some 28 steps. The
    // rest of the 40 steps catch the rise, whose speed is highest just after the bounce.
    d.pose.position = {0, 2, 0};
    BodyId ball = world.CreateBody(d);
    ColliderDesc c;
    c.body = ball;
    c.shape = ShapeDesc::Sphere(0.5f);
    c.material = ballMaterial;
    world.CreateCollider(c);
    // Starting at zero means a ball that never rises gives 0 and not its falling speed.
    float rebound = 0.0f;
    for (int i = 0; i < 40; ++i) {
        world.Step();
        rebound = std::max(rebound, world.Velocity(ball).y);
    }
    return rebound;
}

PhysicsMaterialDesc Bouncy(float bounciness, CombineMode mode = CombineMode::Average) {
    PhysicsMaterialDesc m;
    m.bounciness = bounciness;
    m.bounceCombine = mode;
    return m;
}

struct BounceCase {
    const char* name;
    float ball, floor;
    CombineMode ballMode, floorMode;
    float expected;
};

TEST_F(PhysicsContacts, BouncinessCombinesByTheStrongerRule) {
    // When the two modes differ, one of them decides for the pair: here Minimum and Multiply win
    // over Average, and Maximum wins over Minimum. So 0.8 and 0.5 give 0.8 * 0.5 = 0.4, and 0.9
    // and 0.3 give 0.9.
    const BounceCase cases[] = {
        {"average", 1.0f, 0.0f, CombineMode::Average, CombineMode::Average, 0.5f},
        {"minimum", 1.0f, 0.4f, CombineMode::Minimum, CombineMode::Average, 0.4f},
        {"multiply", 0.8f, 0.5f, CombineMode::Average, CombineMode::Multiply, 0.4f},
        {"maximum beats minimum", 0.9f, 0.3f, CombineMode::Minimum, CombineMode::Maximum, 0.9f},
    };
    // Each pair must bounce exactly like two materials that both have the expected value.
    for (const BounceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float combined = Rebound(world, Bouncy(c.ball, c.ballMode), Bouncy(c.floor, c.floorMode));
        // Both materials use Average here, and the average of two equal values is that value, so
        // the reference does not depend on the rule under test.
        const float reference = Rebound(world, Bouncy(c.expected), Bouncy(c.expected));
        // Without this, two balls that both failed to bounce would agree and the case would pass.
        EXPECT_GT(reference, 1.0f);
        EXPECT_NEAR(combined, reference, 1e-4f);
    }
    EXPECT_LT(Rebound(world, Bouncy(0.0f), Bouncy(0.0f)), 0.3f);
}

// Equal blocks share one Bullet shape; each must still meet the world with
// its own layer and its own material.
TEST_F(PhysicsContacts, EqualShapesKeepTheirOwnLayerAndMaterial) {
    world.SetLayersCollide(8, 10, false);
    Floor(10);
    // A dumbbell of two equal boxes, the left one on a layer the floor ignores.
    BodyId dumbbell = Body({0, 0.6f, 0});
    ColliderId ghost = Attach(dumbbell, ShapeDesc::Box({1, 1, 1}), {-1, 0, 0}, 8);
    ColliderId solid = Attach(dumbbell, ShapeDesc::Box({1, 1, 1}), {1, 0, 0}, 9);
    // Two equal balls, only one of them bouncy.
    BodyId bouncy = Ball({-4, 2, 0}, 0.5f, Bouncy(1.0f, CombineMode::Maximum));
    BodyId dull = Ball({4, 2, 0}, 0.5f);
    float bouncyRise = 0.0f, dullRise = 0.0f;
    bool ghostTouched = false, solidTouched = false;
    for (int i = 0; i < 40; ++i) {
        world.Step();
        bouncyRise = std::max(bouncyRise, world.Velocity(bouncy).y);
        dullRise = std::max(dullRise, world.Velocity(dull).y);
        for (const ContactEvent& e : world.ContactEvents()) {
            ghostTouched = ghostTouched || e.a == ghost || e.b == ghost;
            solidTouched = solidTouched || e.a == solid || e.b == solid;
        }
    }
    EXPECT_TRUE(solidTouched);
    EXPECT_FALSE(ghostTouched) << "layers 8 and 10 ignore each other";
    EXPECT_GT(bouncyRise, 3.0f);
    EXPECT_LT(dullRise, 0.3f);
    // Shapes are taken and given back as colliders change and go.
    world.SetColliderLayer(solid, 8);
    world.SetColliderShape(ghost, ShapeDesc::Box({2, 1, 1}));
    world.DestroyCollider(solid);
    world.DestroyBody(dumbbell);
    world.Clear();
    Floor();
    BodyId box = Box({0, 1, 0});
    Steps(60);
    EXPECT_GT(world.BodyPose(box).position.y, 0.0f);
}

}  // namespace
}  // namespace physics_test
