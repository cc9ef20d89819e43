/*
 * Checks, in small scenes written as JSON text, how level objects judge a level and react to
 * contacts: falling, resting, bombs, glass, vortices and the bomb's gizmo. Tables drive most
 * tests, each row giving a setup and the answers expected for it. The fall tests load a single
 * scene and overwrite position and velocity between queries, without running frames in between.
 * The contact and vortex tests reset the world for each row, launch a body by setting its
 * velocity, run 30 frames and read where things ended up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/level_objects/bomb_entity.h"
#include "game/level_objects/destroy_on_ball_hit_entity.h"
#include "game/level_objects/entity.h"
#include "game/level_objects/vortex_entity.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/gizmos.h"
#include "tests/game/level_objects_fixture.h"

using namespace platform;

namespace {

class LevelObjectsTest : public play_test::GameFixture {
protected:
    // The path must match an object's HierarchyPath, because the result of Find is dereferenced at
    // once and Find returns null when nothing matches.
    Entity* EntityAt(Scene* scene, const char* path) { return Find(scene, path)->GetComponent<Entity>(); }
    Rigidbody* BodyAt(Scene* scene, const char* path) { return Find(scene, path)->GetComponent<Rigidbody>(); }
};

// The id doubles as the value of _body, so the Entity refers to the Rigidbody on its own object.
// Ids must therefore be unique within a scene; kFlagsScene starts its entities at 2 because
// FallLine holds 1.
std::string EntityObject(int id, const char* name, float x, bool mustFall, bool dontCare) {
    return "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name + "\", \"transform\": {\"position\": [" +
           std::to_string(x) + ", 1, 0]}, \"components\": [{\"type\": \"Rigidbody\", \"_useGravity\": false}, " +
           "{\"type\": \"BoxCollider\"}, {\"type\": \"Entity\", \"_body\": " + std::to_string(id) +
           ", \"_mustFall\": " + (mustFall ? "true" : "false") + ", \"_dontCareAboutFall\": " +
           (dontCare ? "true" : "false") + "}]}";
}

// One level object per flag combination, side by side, and the fall line at y = 0.
const std::string kFlagsScene = "{\"objects\": [{\"id\": 1, \"name\": \"FallLine\"}, " +
                                EntityObject(2, "DontCareMustFall", 0, true, true) + ", " +
                                EntityObject(3, "DontCareMustStay", 3, false, true) + ", " +
                                EntityObject(4, "MustFall", 6, true, false) + ", " +
                                EntityObject(5, "MustStay", 9, false, false) + "]}";

// One pose and motion to impose on an object before asking it the three questions. The order of
// kStates matters: the characters of each expectation string are looked up with the same index.
struct State {
    float y;
    glm::vec3 velocity, angular;
};
// The four columns of the expectations below.
const State kStates[] = {
    {1, {0, 0, 0}, {0, 0, 0}},     // above the line, at rest
    {1, {0.1f, 0, 0}, {0, 0, 0}},  // above, moving
    {-1, {0, 0, 0}, {0, 0, 0}},    // fallen, at rest
    {-1, {0, 0, 0}, {0, 0.1f, 0}}, // fallen, turning
};

}  // namespace

TEST_F(LevelObjectsTest, ResolutionOfTheFourFlagCombinations) {
    struct Row {
        const char* object;
        const char *valid, *failed, *resolved;  // per state: above-rest, above-moving, fallen-rest, fallen-turning
    };
    // Reading MustStay as an example: valid only above the line and at rest (1000), failed as soon
    // as it has fallen, moving or not (0011), and resolved whenever it is at rest on either side
    // (1010). MustFall never fails; above the line and at rest it is resolved without being valid,
    // which is how a settled but unsolved level shows up.
    const Row rows[] = {
        {"DontCareMustFall", "1111", "0000", "1111"},
        {"DontCareMustStay", "1111", "0000", "1010"},
        {"MustFall", "0011", "0000", "1011"},
        {"MustStay", "1000", "0011", "1010"},
    };
    Scene* scene = Load("flags", kFlagsScene);
    Frames(1);
    Ref<Transform> line = &Find(scene, "FallLine")->GetTransform();
    for (const Row& row : rows) {
        Entity* e = EntityAt(scene, row.object);
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(std::string(row.object) + " in state " + std::to_string(s));
            // Only y changes, so the objects stay three units apart along x. No frame runs between
            // these setters and the checks, so the physics step cannot alter the state under test.
            glm::vec3 p = e->GetTransform().Position();
            e->GetTransform().SetPosition({p.x, kStates[s].y, p.z});
            e->Body()->SetVelocity(kStates[s].velocity);
            e->Body()->SetAngularVelocity(kStates[s].angular);
            EXPECT_EQ(e->IsValid(line), row.valid[s] == '1');
            EXPECT_EQ(e->LevelFailed(line), row.failed[s] == '1');
            EXPECT_EQ(e->IsResolved(line), row.resolved[s] == '1');
        }
    }
}

TEST_F(LevelObjectsTest, FallLineAndRestThresholdsIncludeEquality) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        float y, lineY;
        glm::vec3 velocity, angular;
        bool valid, failed;  // of an object that must stay
    };
    // The flags are those of MustStay, so valid means above the line and at rest, while failed
    // means fallen. The last row is neither: at 0.0501 the object is still moving but has not
    // dropped. In the second row y is -5, yet every ordered comparison with NaN is false, so the
    // object does not count as fallen.
    const Row rows[] = {
        {"exactly on the line has fallen", 0.5f, 0.5f, {}, {}, false, true},
        {"a fall line that is not a number: nothing has fallen", -5, nan, {}, {}, true, false},
        {"speed of exactly 0.05 is at rest", 1, 0, {0.05f, 0, 0}, {}, true, false},
        {"turning at exactly 0.05 is at rest", 1, 0, {}, {0, 0, 0.05f}, true, false},
        {"just above 0.05 is moving", 1, 0, {0, 0.0501f, 0}, {}, false, false},
    };
    Scene* scene = Load("flags", kFlagsScene);
    Frames(1);
    Transform& lineTransform = Find(scene, "FallLine")->GetTransform();
    Ref<Transform> line = &lineTransform;
    Entity* e = EntityAt(scene, "MustStay");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The line moves along with the object, so each row sets both heights. The Ref passed to
        // the queries points at this same transform and needs no renewal.
        lineTransform.SetPosition({0, row.lineY, 0});
        e->GetTransform().SetPosition({9, row.y, 0});
        e->Body()->SetVelocity(row.velocity);
        e->Body()->SetAngularVelocity(row.angular);
        EXPECT_EQ(e->IsValid(line), row.valid);
        EXPECT_EQ(e->LevelFailed(line), row.failed);
    }
}

namespace {

// A ball (or another piece) flies into a target at the origin. Around it: two
// loose bodies, a fin collider on one of them without a body of its own, a
// static collider, and a body out of the blast's reach. Impacts add 0.125 to
// the shake and never decay, so the intensity counts them.
std::string ContactScene(const char* targetComponent, const char* ballTag) {
    // The target component is spliced in as the last element of the Target's component array, so
    // it must be one complete JSON object and refer to its body as id 2. Gravity is off on every
    // body, which leaves velocity changes to contacts and the blast. A and B sit on opposite sides
    // along x so that a push outwards has a different sign for each.
    return std::string(R"({"objects": [
      {"name": "Shake", "components": [{"type": "ScreenShakeController", "_maxIntensity": 1,
         "_shakeCurve": [[0, 0]], "_increaseCurve": [[0, 0.125]], "_decreaseCurve": [[0, 0]]}]},
      {"id": 1, "name": "Ball", "tag": ")") + ballTag + R"(", "transform": {"position": [0, 0, -3]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.5}]},
      {"id": 2, "name": "Target", "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"},
         )" + targetComponent + R"(]},
      {"id": 3, "name": "A", "transform": {"position": [2, 0, 0]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"}],
       "children": [{"name": "Fin", "transform": {"position": [0.6, 0, 0]},
                     "components": [{"type": "BoxCollider", "_size": [0.2, 0.2, 0.2]}]}]},
      {"id": 4, "name": "B", "transform": {"position": [-2, 0, 1]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"}]},
      {"name": "Static", "transform": {"position": [0, 2.5, 0]}, "components": [{"type": "BoxCollider"}]},
      {"id": 5, "name": "Far", "transform": {"position": [0, 0, 12]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"}]}
    ]})";
}

}  // namespace

TEST_F(LevelObjectsTest, BallContactsWithBombsAndGlass) {
    const char* bomb = R"({"type": "BombEntity", "_body": 2, "_explosionOrigin": 2})";
    const char* glass = R"({"type": "DestroyOnBallHitEntity", "_body": 2})";
    struct Row {
        const char* what;
        const char* target;
        const char* tag;
        int shakes;
        bool vanished, exploded;
    };
    // The first row expects 5 impacts, an intensity of 5 * 0.125 = 0.625, which stays under
    // _maxIntensity of 1 and so is not capped. Fin and Static are left out of the count because
    // neither has a body of its own.
    const Row rows[] = {
        // the contact, then one per collider with its own body in reach: the bomb, the ball, A and B
        {"a ball on a bomb", bomb, "Ball", 1 + 4, true, true},
        {"another piece on a bomb", bomb, "Untagged", 1, false, false},
        {"a ball on glass", glass, "Ball", 0, true, false},
        {"another piece on glass", glass, "Untagged", 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The shake intensity never decays in this scene, so impacts of one row would add to the
        // next if the world were kept.
        ResetWorld();
        Scene* scene = Load("contacts", ContactScene(row.target, row.tag));
        Frames(1);
        BodyAt(scene, "Ball")->SetVelocity({0, 0, 10});
        // Thirty frames are half a second. At speed 10 the ball could cover 5 units, enough to
        // reach the target from z = -3.
        Frames(30);
        auto* shake = ScreenShakeController::Instance();
        ASSERT_NE(shake, nullptr);
        EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.125f * row.shakes);
        // The target is still found by path after it vanished: it is expected to be deactivated,
        // not destroyed, so its components can be queried below.
        GameObject* target = Find(scene, "Target");
        EXPECT_EQ(!target->ActiveSelf(), row.vanished);
        if (row.exploded) {
            EXPECT_TRUE(target->GetComponent<Entity>()->IsAtRest()) << "a bomb that went off is at rest";
            EXPECT_GT(BodyAt(scene, "A")->Velocity().x, 0.1f) << "pushed away from the blast";
            EXPECT_LT(BodyAt(scene, "B")->Velocity().x, -0.1f);
            EXPECT_EQ(BodyAt(scene, "Far")->Velocity(), glm::vec3(0)) << "out of reach";
        }
    }
}

namespace {

// Vortex A hands over to B; B has no partner. B's exit looks up 30 degrees, towards +X.
std::string VortexScene(const char* tag, glm::vec3 start) {
    // The buffer must hold the whole object, as snprintf cuts off longer text and the scene would
    // no longer parse. Keep this in mind when using a long tag.
    char piece[512];
    std::snprintf(piece, sizeof piece, R"({"id": 9, "name": "Piece", "tag": "%s", "transform": {"position": [%g, %g, %g]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider", "_radius": 0.25},
                      {"type": "Entity", "_body": 9}]})", tag, start.x, start.y, start.z);
    // A and B have different _outForce values, 3 and 7, so the speed of a thrown piece tells which
    // vortex supplied it. ExitB lies well away from both trigger boxes, and the piece flies off
    // without entering one again.
    return std::string(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "Rigidbody", "_isKinematic": true},
         {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 2]},
         {"type": "VortexEntity", "_body": 1, "_connectedVortex": 2, "_outForce": 3}]},
      {"id": 2, "name": "B", "transform": {"position": [20, 0, 0]}, "components": [{"type": "Rigidbody", "_isKinematic": true},
         {"type": "BoxCollider", "_isTrigger": true, "_size": [2, 2, 2]},
         {"type": "VortexEntity", "_body": 2, "_outDirection": 3, "_outForce": 7}]},
      {"id": 3, "name": "ExitB", "transform": {"position": [20, 5, 8], "rotation": [-30, 90, 0]}},
      )") + piece + "]}";
}

}  // namespace

TEST_F(LevelObjectsTest, VortexThrowsEnteringObjectsOutOfItsPartnersExit) {
    const glm::vec3 exitPosition(20, 5, 8);
    // The forward axis of ExitB: a pitch of -30 degrees raises +Z to a height of sin 30 = 0.5, and
    // a yaw of 90 degrees turns the remaining cos 30 = 0.866 towards +X.
    const glm::vec3 exitForward(0.8660254f, 0.5f, 0.0f);
    struct Row {
        const char* what;
        const char* tag;
        glm::vec3 start;
        bool thrown;
    };
    // The second piece starts at x = 20, in line with B, which has no _connectedVortex. The third
    // differs from the first by its tag alone.
    const Row rows[] = {
        {"a level object entering A leaves B's exit at B's _outForce", "Untagged", {0, 0, -3}, true},
        {"a vortex without a partner ignores it", "Untagged", {20, 0, -3}, false},
        {"the ball is never moved", "Ball", {0, 0, -3}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetWorld();
        Scene* scene = Load("vortex", VortexScene(row.tag, row.start));
        Frames(1);
        Rigidbody* body = BodyAt(scene, "Piece");
        body->SetVelocity({0, 0, 15});
        // In half a second at speed 15 an undisturbed piece travels 7.5 units, from z = -3 to
        // about 4.5. That is beyond the trigger's far face at z = 1, hence the check for more than
        // 2 below.
        Frames(30);
        const glm::vec3 p = Find(scene, "Piece")->GetTransform().Position();
        if (row.thrown) {
            const glm::vec3 v = body->Velocity();
            EXPECT_NEAR(glm::distance(v, exitForward * 7.0f), 0.0f, 1e-4f) << v.x << " " << v.y << " " << v.z;
            // Without gravity the piece keeps to a straight line after the throw, so only its
            // direction from the exit is compared. The distance flown depends on the frame in
            // which it entered.
            EXPECT_NEAR(glm::distance(glm::normalize(p - exitPosition), exitForward), 0.0f, 1e-3f);
        } else {
            EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec3(0, 0, 15)), 0.0f, 1e-4f);
            EXPECT_NEAR(p.x, row.start.x, 1e-4f);
            EXPECT_GT(p.z, 2.0f) << "flew on through the vortex";
        }
    }
}

TEST_F(LevelObjectsTest, WithGizmosOnABombShowsItsReachAsAWireSphere) {
    // Origin is placed apart from the bomb, which stays at (0, 0, 0), so a sphere drawn around the
    // bomb itself instead of _explosionOrigin would fail the distance check.
    Scene* scene = Load("bomb_gizmo", R"({"objects": [
      {"id": 1, "name": "Origin", "transform": {"position": [2, 3, 4]}},
      {"id": 2, "name": "Bomb", "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "SphereCollider"},
         {"type": "BombEntity", "_body": 2, "_explosionOrigin": 1, "_explosionRadius": 2.5}]}]})");
    (void)scene;
    Frames(1);
    EXPECT_TRUE(Gizmos::Lines().empty()) << "gizmos are off unless asked for";
    Gizmos::SetEnabled(true);
    Frames(1);
    const auto& lines = Gizmos::Lines();
    ASSERT_FALSE(lines.empty());
    // Every vertex of the wire sphere has to lie on its surface, so its distance from the origin
    // object equals _explosionRadius, 2.5.
    for (const GizmoVertex& v : lines) EXPECT_NEAR(glm::distance(v.position, glm::vec3(2, 3, 4)), 2.5f, 1e-4f);
    Gizmos::SetEnabled(false);
}
