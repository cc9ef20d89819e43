/*
 * Casts rays at a row of boxes and checks which start and end calls the raycaster makes as its
 * target changes. Targets write their calls to one shared log, so the order between two objects
 * can be compared as well as the calls themselves. A cast goes through Update, which records the
 * hit, picks the target on the hit object if its sensitivity fits the raycaster's kind, and
 * notifies only on a change. The raycaster keeps its target between casts, so the steps of a case
 * depend on the ones before. Other cases cover default origin and range, destroyed targets and
 * reading the fields from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/components_fixture.h"
#include "toolkit/core/raycaster/raycaster.h"

using namespace platform;
using namespace Orvane::Core::Raycaster;

namespace {

// Logs "start NAME" and "end NAME" for the raycaster calls it receives.
class LoggingTarget : public Component, public IRaycasterTarget {
public:
    // Static, so calls to different targets form a single sequence. It outlives a test and has to
    // be cleared before use.
    static inline std::vector<std::string> log;
    // Read as bits: 1 hears PLAYER_LOOK_AT, 2 hears GUN_AMMO and 3 hears both. The cast becomes a
    // raycaster kind in the getter below.
    int _sensitivity = 1;
    RaycasterType GetSensitiveRaycasterTags() override { return static_cast<RaycasterType>(_sensitivity); }
    void OnHitStarted(Raycaster&) override { log.push_back("start " + GetGameObject().Name()); }
    void OnHitEnded(Raycaster&) override { log.push_back("end " + GetGameObject().Name()); }
    // Lets a scene entry set the sensitivity, which is how Deaf and Twin differ from A and B.
    void VisitFields(FieldVisitor& v) override { v("_sensitivity", _sensitivity); }
};

// A row of objects along x at z = 5; rays go along +z from x.
constexpr const char* kRow = R"({"objects": [
  {"name": "A", "transform": {"position": [0, 0, 5]},
   "components": [{"type": "BoxCollider"}, {"type": "LoggingTarget"}]},
  {"name": "B", "transform": {"position": [2, 0, 5]},
   "components": [{"type": "BoxCollider"}, {"type": "LoggingTarget"}]},
  {"name": "Plain", "transform": {"position": [4, 0, 5]}, "components": [{"type": "BoxCollider"}]},
  {"name": "Deaf", "transform": {"position": [6, 0, 5]},
   "components": [{"type": "BoxCollider"}, {"type": "LoggingTarget", "_sensitivity": 2}]},
  {"name": "Twin", "transform": {"position": [8, 0, 5]},
   "components": [{"type": "BoxCollider", "_center": [-0.4, 0, 0]}, {"type": "BoxCollider", "_center": [0.4, 0, 0]},
                  {"type": "LoggingTarget", "_sensitivity": 3}]}
]})";

// Keeps one raycaster for the whole test, because what is being checked is how it behaves from one
// cast to the next.
class ToolkitRaycaster : public physics_test::PhysicsComponentTest {
protected:
    void SetUp() override {
        PhysicsComponentTest::SetUp();
        // The type has to be registered before loading, since the scene text names it as a
        // component.
        ComponentRegistry::Register<LoggingTarget>("LoggingTarget");
        LoggingTarget::log.clear();
        _scene = Load("raycaster_row", kRow);
        _ray._tag = RaycasterType::PLAYER_LOOK_AT;
    }
    // One cast along +z from (x, 0, 0); the calls it made.
    std::vector<std::string> CastAt(float x) {
        // Emptying the log first means that the returned list holds the calls of this cast alone,
        // while the raycaster still remembers its earlier target.
        LoggingTarget::log.clear();
        _hit = _ray.Update(glm::vec3(x, 0, 0), glm::vec3(0, 0, 1));
        return LoggingTarget::log;
    }
    std::string TargetName() const {
        auto* t = _ray.GetRaycasterTargetAs<LoggingTarget>();
        return t ? t->GetGameObject().Name() : "";
    }

    Scene* _scene = nullptr;
    Raycaster _ray;
    bool _hit = false;
};

using Calls = std::vector<std::string>;

// At x = 2 the end call for A comes before the start call for B, so at no time are two targets
// active. Twin's boxes are centred on 7.6 and 8.4: 7.7 meets the first and 8.3 the second, yet no
// call is made because the target is compared, not the collider. Hitting Plain or Deaf still
// counts as a hit although neither becomes the target.
TEST_F(ToolkitRaycaster, OnlyChangesOfTargetMakeCallsEndedBeforeStarted) {
    struct Step {
        float x;
        bool hit;
        Calls calls;
        std::string target;
    } steps[] = {
        {-5, false, {}, ""},
        {0, true, {"start A"}, "A"},
        {0.2f, true, {}, "A"},                      // still on A
        {2, true, {"end A", "start B"}, "B"},       // straight from A onto B
        {4, true, {"end B"}, ""},                   // a collider without a target
        {6, true, {}, ""},                          // a target deaf to this kind
        {7.7f, true, {"start Twin"}, "Twin"},
        {8.3f, true, {}, "Twin"},                   // the object's other collider: the same target
        {-5, false, {"end Twin"}, ""},
    };
    for (const Step& s : steps) {
        // This has to be the first check of a step, as the cast it makes sets the values that the
        // next ones read.
        EXPECT_EQ(CastAt(s.x), s.calls) << "x = " << s.x;
        EXPECT_EQ(_hit, s.hit) << "x = " << s.x;
        EXPECT_EQ(_ray.HitSomething(), s.hit) << "x = " << s.x;
        EXPECT_EQ(TargetName(), s.target) << "x = " << s.x;
    }
    EXPECT_EQ(_ray.HitCollider(), nullptr);
    EXPECT_EQ(_ray.hitRaycasterTarget(), nullptr);
}

TEST_F(ToolkitRaycaster, HitRecordAndKindsOfRaycaster) {
    CastAt(4);
    ASSERT_NE(_ray.HitCollider(), nullptr);
    EXPECT_EQ(&_ray.HitCollider()->GetGameObject(), Find(_scene, "Plain"));
    // The box is centred on z = 5 and reaches 0.5 towards the ray, so the hit lies at 4.5.
    EXPECT_NEAR(_ray.CurrentHitPosition().z, 4.5f, 1e-3f);
    EXPECT_EQ(_ray.CurrentRaycastHit().collider, _ray.HitCollider());

    Raycaster none;  // kind 0 accepts no target
    // The ray meets A, which would accept a looking raycaster. The hit is recorded, but no target
    // is taken.
    none.Update(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    EXPECT_TRUE(none.HitSomething());
    EXPECT_EQ(none.hitRaycasterTarget(), nullptr);

    Raycaster gun;
    gun._tag = RaycasterType::GUN_AMMO;
    // The check needs no cast. A has sensitivity 1 and refuses the gun, while Deaf with 2 and Twin
    // with 3 share a bit with it.
    EXPECT_FALSE(gun.IsRaycasterTargetValidForUs(*Find(_scene, "A")->GetComponent<LoggingTarget>()));
    EXPECT_TRUE(gun.IsRaycasterTargetValidForUs(*Find(_scene, "Deaf")->GetComponent<LoggingTarget>()));
    EXPECT_TRUE(gun.IsRaycasterTargetValidForUs(*Find(_scene, "Twin")->GetComponent<LoggingTarget>()));
}

TEST_F(ToolkitRaycaster, DefaultOriginAndDistance) {
    GameObject* eye = GameObject::Create("Eye");
    eye->GetTransform().SetPosition({2, 0, 0});
    // Update without a position takes the origin and the forward direction from this transform,
    // read anew on each call.
    _ray._defaultRaycastOriginAndDirection = &eye->GetTransform();
    EXPECT_TRUE(_ray.Update());
    EXPECT_EQ(TargetName(), "B");
    // The argument limits this cast only. Missing B also ends it as the target, as the log shows
    // next.
    EXPECT_FALSE(_ray.Update(4.0f)) << "B's face is 4.5 away";
    EXPECT_EQ(LoggingTarget::log.back(), "end B");
    // The same limit set as a field applies when no distance is passed.
    _ray._maxDistance = 4.0f;
    EXPECT_FALSE(_ray.Update());
    eye->GetTransform().SetEulerAngles({0, 90, 0});  // forward is now +x
    // The range is long again, so this miss comes from the direction alone: the ray runs along z =
    // 0 while the boxes stand at z = 5.
    _ray._maxDistance = 100.0f;
    EXPECT_FALSE(_ray.Update());
}

TEST_F(ToolkitRaycaster, ATargetDestroyedWhilePointedAtIsDroppedWithoutACall) {
    CastAt(0);
    Destroy(Find(_scene, "A"));
    // Carries out the pending destruction without running a frame, so the raycaster has had no new
    // cast in which to notice the loss.
    World::FlushDestroys();
    EXPECT_EQ(_ray.hitRaycasterTarget(), nullptr);
    EXPECT_EQ(_ray.HitCollider(), nullptr);
    EXPECT_EQ(_ray.CurrentRaycastHit().collider, nullptr);
    // No end call for A appears: the raycaster must not call into an object that is gone, and the
    // next target starts as if there had been none.
    EXPECT_EQ(CastAt(2), Calls{"start B"});
}

TEST_F(ToolkitRaycaster, FieldsNestInTheOwnersSceneEntry) {
    Raycaster r;
    // Enums are stored as numbers: 4 reads as PLAYER_LOOK_AT_ZOOM and 2 as Collide.
    nlohmann::json in = {{"_mask", 5}, {"_maxDistance", 20}, {"_tag", 4}, {"_triggerInteraction", 2}};
    ReadContext ctx;
    FieldCodec<Raycaster>::Read(in, r, ctx);
    EXPECT_EQ(r._mask, 5u);
    EXPECT_EQ(r._maxDistance, 20.0f);
    EXPECT_EQ(r._tag, RaycasterType::PLAYER_LOOK_AT_ZOOM);
    EXPECT_EQ(r._triggerInteraction, TriggerRule::Collide);
    // Scene entries may leave fields out, so these defaults matter: all layers, triggers ignored,
    // range 100 and kind 0, which accepts no target until one is set.
    Raycaster defaults;
    EXPECT_EQ(defaults._mask, kAllLayers);
    EXPECT_EQ(defaults._triggerInteraction, TriggerRule::Ignore);
    EXPECT_EQ(defaults._maxDistance, 100.0f);
    EXPECT_EQ(static_cast<int>(defaults._tag), 0);
}

}  // namespace
