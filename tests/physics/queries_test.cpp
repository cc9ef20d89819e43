// Ray casts and sphere overlaps: nearest hit, layers, the trigger rule, order.
#include "tests/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Along +x: a trigger at x = 2, a box on the ignore-ray-cast layer at x = 4,
// a box on layer 5 at x = 6 and a body at x = 8; all 1 m wide.
class PhysicsRaycast : public PhysicsFixture {
protected:
    ColliderId trigger, ignored, layer5, bodyCollider;
    BodyId body;

    void SetUp() override {
        trigger = StaticBox({2, 0, 0}, glm::vec3(1.0f), 0, true);
        ignored = StaticBox({4, 0, 0}, glm::vec3(1.0f), kIgnoreRaycastLayer);
        layer5 = StaticBox({6, 0, 0}, glm::vec3(1.0f), 5);
        // Without gravity the body stays at x = 8 while a test steps the world.
        body = Body({8, 0, 0}, 1.0f, false);
        bodyCollider = Attach(body, ShapeDesc::Box(glm::vec3(1.0f)));
    }
};

struct RayCase {
    const char* name;
    uint32_t mask;
    TriggerRule rule;
    bool worldHitsTriggers;
    float maxDistance;
    // Also the index into the ids array of the test, so the two must keep the same order.
    int expected;  // 0 none, 1 trigger, 2 ignored, 3 layer5, 4 body
    float distance;
};

TEST_F(PhysicsRaycast, NearestHitObeysLayersAndTheTriggerRule) {
    // Each box is 1 m wide, so its near face lies half a metre before its centre: 1.5 for the
    // trigger, then 3.5, 5.5 and 7.5. With mask 1 and triggers ignored, the first three drop out
    // and the body at 7.5 is left.
    const RayCase cases[] = {
        {"default layers skip the ignore-ray-cast box; triggers by world default (hit)", kDefaultRaycastLayers,
         TriggerRule::UseDefault, true, kUnlimited, 1, 1.5f},
        {"world default: ignore triggers", kDefaultRaycastLayers, TriggerRule::UseDefault, false, kUnlimited, 3, 5.5f},
        {"ignore triggers explicitly", kDefaultRaycastLayers, TriggerRule::Ignore, true, kUnlimited, 3, 5.5f},
        {"collide with triggers explicitly", kDefaultRaycastLayers, TriggerRule::Collide, false, kUnlimited, 1, 1.5f},
        {"all layers, no triggers: the ignore-ray-cast box", kAllLayers, TriggerRule::Ignore, true, kUnlimited, 2, 3.5f},
        {"only layer 0, no triggers: the body", 1u, TriggerRule::Ignore, true, kUnlimited, 4, 7.5f},
        {"too short to reach anything", kAllLayers, TriggerRule::Collide, true, 1.4f, 0, 0.0f},
        {"a mask of nothing", 0u, TriggerRule::Collide, true, kUnlimited, 0, 0.0f},
    };
    // Entry 0 only fills the place of "no hit" and is never compared, because those cases leave
    // the loop body early.
    const ColliderId ids[] = {{}, trigger, ignored, layer5, bodyCollider};
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for every case, since the setting stays in the world and would otherwise carry
        // over from the case before.
        world.SetQueriesHitTriggers(c.worldHitsTriggers);
        // The direction has length 2 on purpose of the check: distances must still be in metres.
        // Counted in multiples of the direction, the trigger would read 0.75, and the limit of 1.4
        // would reach 2.8 m and hit it.
        auto hit = world.Raycast({0, 0, 0}, {2, 0, 0}, c.maxDistance, c.mask, c.rule);
        if (c.expected == 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, ids[c.expected]);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.x, c.distance, 1e-3f);
        // The normal points back towards the start of the ray.
        EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
        // Only the last object has a body; a hit on a static collider reports a null body id.
        EXPECT_EQ(hit->body, c.expected == 4 ? body : BodyId{});
    }
}

TEST_F(PhysicsRaycast, RayFromInsideAColliderDoesNotHitIt) {
    // The ray starts at the centre of the layer 5 box with all layers on, so only the start inside
    // it can explain that the next object, the body at x = 8, is hit instead.
    auto hit = world.Raycast({6, 0, 0}, {1, 0, 0}, kUnlimited, kAllLayers, TriggerRule::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, bodyCollider);
}

TEST_F(PhysicsRaycast, UnlimitedRayReachesFarObjectsPrecisely) {
    ColliderId far = StaticBox({0, 0, 900}, glm::vec3(2.0f));
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    // The box is 2 m wide, so its near face is at 899. The ray runs along z and passes the row of
    // objects on the x axis.
    EXPECT_NEAR(hit->distance, 899.0f, 1e-2f);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(PhysicsRaycast, RayFindsABodyWhereItMovedTo) {
    world.SetVelocity(body, {0, 0, 10});
    for (int i = 0; i < 20; ++i) world.Step();  // 4 m to the side
    // A miss becomes an empty RayHit, so the check passes whether the ray hits nothing or
    // something else, as long as it is not the body at its old place.
    EXPECT_NE(world.Raycast({0, 0, 0}, {1, 0, 0}, kUnlimited, 1u, TriggerRule::Ignore).value_or(RayHit{}).collider,
              bodyCollider);
    // The body now spans about z = 3.5 to 4.5, so a ray at z = 4 meets it.
    auto hit = world.Raycast({0, 0, 4}, {1, 0, 0}, kUnlimited, 1u, TriggerRule::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, bodyCollider);
}

using PhysicsOverlap = PhysicsFixture;

TEST_F(PhysicsOverlap, SphereFindsEveryTouchingColliderInCreationOrder) {
    // Created in this order; the sphere of radius 2 at the origin touches all
    // but `far` and `justOut`.
    BodyId compound = Body({0, 0, 0}, 1.0f, false);
    // The two parts of the compound are created with other colliders between them, so the expected
    // order shows that results follow the colliders' creation and are not grouped by body.
    ColliderId partA = Attach(compound, ShapeDesc::Box(glm::vec3(1.0f)), {-1.5f, 0, 0});
    ColliderId far = StaticBox({10, 0, 0}, glm::vec3(1.0f));
    ColliderId staticBox = StaticBox({0, 2.4f, 0}, glm::vec3(1.0f));  // face at 1.9
    // Its near face is at z = -1.95, just inside the sphere, so only the trigger rule can leave it
    // out.
    ColliderId trigger = StaticBox({0, 0, -2.45f}, glm::vec3(1.0f), 0, true);
    ColliderId justOut = StaticBox({0, -2.6f, 0}, glm::vec3(1.0f));   // face at 2.1
    ColliderId partB = Attach(compound, ShapeDesc::Capsule(0.5f, 2.0f, 0), {2.0f, 0, 0});
    // The corner nearest the origin is at (1, 1), about 1.41 away.
    ColliderId layer7 = StaticBox({1.5f, 1.5f, 0}, glm::vec3(1.0f), 7);
    BodyId ball = Ball({0, 0, 2.3f});
    // Ball returns only the body, so a tiny sphere at its centre fetches the collider; at(0)
    // throws if nothing is found there.
    ColliderId ballCollider = world.OverlapSphere({0, 0, 2.3f}, 0.01f).at(0);
    // Starts as a small box at the origin and is then given a hull further away. If the query
    // still used the old shape, the hull would turn up in the radius 2 results.
    ColliderId hull = StaticBox({0, 0, 0}, glm::vec3(0.1f));
    world.SetColliderShape(hull, ShapeDesc::ConvexHull({{2.5f, 0, -2}, {2.5f, 0, -3}, {3.5f, 0, -2}, {2.5f, 1, -2}}));
    world.Step();  // the ball moves a little; still inside
    (void)ball;
    (void)far;
    (void)justOut;

    // Comparing vectors checks the order as well as the content.
    const std::vector<ColliderId> all{partA, staticBox, trigger, partB, layer7, ballCollider};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f, kAllLayers, TriggerRule::Collide), all);

    const std::vector<ColliderId> noTriggers{partA, staticBox, partB, layer7, ballCollider};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f, kAllLayers, TriggerRule::Ignore), noTriggers);

    const std::vector<ColliderId> onlyLayer7{layer7};
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f, 1u << 7), onlyLayer7);

    // The hull's nearest corner (2.5, 0, -2) lies 3.2 away: outside radius 2, inside 3.5.
    const auto wide = world.OverlapSphere({0, 0, 0}, 3.5f, kAllLayers, TriggerRule::Ignore);
    EXPECT_NE(std::find(wide.begin(), wide.end(), hull), wide.end());
    EXPECT_NE(std::find(wide.begin(), wide.end(), justOut), wide.end());
}

TEST_F(PhysicsOverlap, CentreInsideAColliderCounts) {
    ColliderId big = StaticBox({0, 0, 0}, glm::vec3(10.0f));
    const std::vector<ColliderId> expected{big};
    // The point lies well inside the box, about 4 m from the nearest face, so even radius 0 must
    // find it: colliders count as solid and not as surfaces.
    EXPECT_EQ(world.OverlapSphere({1, 1, 1}, 0.0f), expected);
}

}  // namespace
}  // namespace physics_test
