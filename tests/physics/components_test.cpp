// Rigidbody and colliders in scenes: transform sync both ways, compounds,
// activation, events on both objects, materials from assets, the dump.
#include "tests/physics/components_fixture.h"

#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_dump.h"

#include <algorithm>
#include <functional>

namespace physics_test {
namespace {

using namespace platform;

// The square of 0.05 m/s, because it is compared with a velocity's dot product with itself, which
// needs no square root.
constexpr float kRest = 0.05f * 0.05f;

// The floor is one unit thick and centred at -0.5, so its top is at y = 0. The unit box starts
// with its underside 2.5 above that and comes to rest with its centre at 0.5; the turn about the
// vertical axis does not change that height.
const char* const kDropBox = R"({"objects": [
  {"id": 1, "name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
   "components": [{"type": "BoxCollider"}, {"type": "EventRecorder"}]},
  {"id": 2, "name": "Box", "transform": {"position": [0, 3, 0], "rotation": [0, 30, 0]},
   "components": [{"type": "Rigidbody", "_mass": 2}, {"type": "BoxCollider"}, {"type": "EventRecorder"}]}
]})";

using PhysicsComponents = PhysicsComponentTest;

// A step is 0.02 s, so 250 steps are five seconds: under a second of falling at 9.81 m/s², and the
// rest for the box to settle and fall asleep.
TEST_F(PhysicsComponents, DroppedBoxComesToRestOnTheFloorAndTheDumpSaysSo) {
    Scene* scene = Load("drop", kDropBox);
    GameObject* box = Find(scene, "Box");
    auto* body = box->GetComponent<Rigidbody>();
    Steps(250);
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.02f);
    // The transform has to follow the body, not only the body the physics world.
    EXPECT_NEAR(glm::length(box->GetTransform().Position() - body->Position()), 0.0f, 1e-5f);
    EXPECT_LE(glm::dot(body->Velocity(), body->Velocity()), kRest);
    EXPECT_TRUE(body->IsSleeping());

    const nlohmann::json dump = DumpWorld();
    // Both pointers look into the dump, which has to outlive them. They stay null when the box or
    // a component is not listed, and the assertion below stops the test before they are followed.
    const nlohmann::json* rb = nullptr;
    const nlohmann::json* collider = nullptr;
    for (const auto& o : dump["scenes"][0]["objects"])
        if (o["path"] == "Box")
            for (const auto& c : o["components"]) {
                if (c["type"] == "Rigidbody") rb = &c;
                if (c["type"] == "BoxCollider") collider = &c;
            }
    ASSERT_TRUE(rb && collider);
    EXPECT_EQ((*rb)["state"]["velocity"], nlohmann::json({0.0, 0.0, 0.0}));
    EXPECT_EQ((*rb)["state"]["angularVelocity"], nlohmann::json({0.0, 0.0, 0.0}));
    EXPECT_EQ((*rb)["state"]["mass"], 2.0);
    EXPECT_EQ((*rb)["state"]["isSleeping"], true);
    EXPECT_EQ((*rb)["state"]["isKinematic"], false);
    EXPECT_EQ((*rb)["state"]["useGravity"], true);
    EXPECT_EQ((*collider)["state"]["kind"], "Box");
    EXPECT_EQ((*collider)["state"]["isTrigger"], false);
    EXPECT_EQ((*collider)["state"]["layer"], 0);
    EXPECT_EQ((*collider)["state"]["attachedRigidbody"], "Box");
}

// After 200 steps the box has long been lying on the floor, yet each recorder holds one contact:
// it is reported when the touch begins, not again at every step that it lasts.
TEST_F(PhysicsComponents, ContactReachesBothObjectsOnceWithTheOtherSide) {
    Scene* scene = Load("drop", kDropBox);
    GameObject* floor = Find(scene, "Floor");
    GameObject* box = Find(scene, "Box");
    Steps(200);
    auto* onFloor = floor->GetComponent<EventRecorder>();
    auto* onBox = box->GetComponent<EventRecorder>();
    ASSERT_EQ(onFloor->contacts.size(), 1u);
    ASSERT_EQ(onBox->contacts.size(), 1u);
    const Contact& boxSide = onBox->contacts[0];
    EXPECT_EQ(boxSide.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_EQ(boxSide.otherCollider, floor->GetComponent<BoxCollider>());
    // The floor has a collider but no Rigidbody, so the other side is reached through its object
    // and collider only.
    EXPECT_EQ(boxSide.otherBody, nullptr);
    EXPECT_EQ(boxSide.otherObject, floor);
    // The value is the other side's velocity minus this side's. A fall of 2.5 m at 9.81 m/s² ends
    // near 7 m/s downwards, so the box sees about +7, and 5 leaves some margin.
    EXPECT_GT(boxSide.relativeVelocity.y, 5.0f);  // the floor comes up at the falling box
    ASSERT_GT(boxSide.pointCount, 0);
    EXPECT_NEAR(boxSide.points[0].normal.y, 1.0f, 1e-3f);  // from the floor towards the box
    const Contact& floorSide = onFloor->contacts[0];
    EXPECT_EQ(floorSide.otherBody, box->GetComponent<Rigidbody>());
    // The floor's copy of the event is mirrored: both the normal and the relative velocity change
    // sign.
    EXPECT_NEAR(floorSide.points[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(floorSide.relativeVelocity.y, -boxSide.relativeVelocity.y, 1e-5f);
}

TEST_F(PhysicsComponents, TriggerEnteredByBothSidesAndTheBodyOfAChildCollider) {
    Scene* scene = Load("trigger", R"({"objects": [
      {"id": 1, "name": "Zone", "transform": {"scale": [4, 1, 4]},
       "components": [{"type": "BoxCollider", "_isTrigger": true}, {"type": "EventRecorder"}]},
      {"id": 2, "name": "Body", "transform": {"position": [0, 4, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "EventRecorder"}],
       "children": [{"id": 3, "name": "Part", "transform": {"position": [0.5, 0, 0]},
                     "components": [{"type": "SphereCollider", "_radius": 0.3}, {"type": "EventRecorder"}]}]}
    ]})");
    // The sphere has to fall about 3.2 m to reach the zone, roughly 40 steps at 9.81 m/s². After
    // 80 it is well below the zone, so the single entries checked here also show that passing
    // through and leaving adds no second one.
    Steps(80);
    auto* zone = Find(scene, "Zone");
    ASSERT_EQ(zone->GetComponent<EventRecorder>()->triggers.size(), 1u);
    // The zone is given the collider that entered, which sits on the child, and not the object
    // that holds the Rigidbody.
    EXPECT_EQ(zone->GetComponent<EventRecorder>()->triggers[0], Find(scene, "Body/Part")->GetComponent<Collider>());
    // On the falling side the event goes both to the object with the collider and to the one with
    // the body, so each recorder has one.
    ASSERT_EQ(Find(scene, "Body/Part")->GetComponent<EventRecorder>()->triggers.size(), 1u);
    ASSERT_EQ(Find(scene, "Body")->GetComponent<EventRecorder>()->triggers.size(), 1u);
    EXPECT_EQ(Find(scene, "Body")->GetComponent<EventRecorder>()->triggers[0], zone->GetComponent<Collider>());
    EXPECT_TRUE(Find(scene, "Body")->GetComponent<EventRecorder>()->contacts.empty());
}

// Gravity is off so that the body still hangs at y = 5 when the overlap query probes it.
TEST_F(PhysicsComponents, ChildCollidersFormOneCompoundBody) {
    Scene* scene = Load("compound", R"({"objects": [
      {"id": 1, "name": "Tee", "transform": {"position": [0, 5, 0]},
       "components": [{"type": "Rigidbody", "_useGravity": false}],
       "children": [{"id": 2, "name": "Left", "transform": {"position": [-1, 0, 0]}, "components": [{"type": "BoxCollider"}]},
                    {"id": 3, "name": "Right", "transform": {"position": [1, 0, 0], "scale": [1, 2, 1]},
                     "components": [{"type": "BoxCollider"}]}]}
    ]})");
    auto* body = Find(scene, "Tee")->GetComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(Find(scene, "Tee/Left")->GetComponent<Collider>()->AttachedRigidbody(), body);
    EXPECT_EQ(Find(scene, "Tee/Right")->GetComponent<Collider>()->AttachedRigidbody(), body);
    // The right box is twice as big, so the centre of mass leans its way: (2 - 1) / 3.
    EXPECT_NEAR(body->CenterOfMass().x, 1.0f / 3.0f, 1e-5f);
    // The unscaled left box ends at y = 5.5, so a hit at 5.9 depends on the child's scale having
    // reached its shape.
    const auto hits = Physics::OverlapSphere({1, 5.9f, 0}, 0.05f);
    ASSERT_EQ(hits.size(), 1u);  // the scaled box reaches up to y = 6
    EXPECT_EQ(hits[0], Find(scene, "Tee/Right")->GetComponent<Collider>());
}

// The step skips colliders nobody touched; whatever game code does to one
// still reaches the world by the next step, also while its body moves.
TEST_F(PhysicsComponents, ChangesToCollidersReachTheWorldWhileTheirBodyMoves) {
    Scene* scene = Load("changes", R"({"objects": [
      {"id": 1, "name": "Mover", "transform": {"position": [0, 5, 0]},
       "components": [{"type": "Rigidbody", "_useGravity": false}],
       "children": [{"id": 2, "name": "Arm", "transform": {"position": [1, 0, 0]}, "components": [{"type": "BoxCollider"}]}]},
      {"id": 3, "name": "Post", "transform": {"position": [10, 0, 0]}, "components": [{"type": "BoxCollider"}]}
    ]})");
    GameObject* mover = Find(scene, "Mover");
    GameObject* arm = Find(scene, "Mover/Arm");
    GameObject* post = Find(scene, "Post");
    auto* armCollider = arm->GetComponent<BoxCollider>();
    auto* postCollider = post->GetComponent<BoxCollider>();
    GameObject* hull = GameObject::Create("Hull");
    hull->GetTransform().SetPosition({-10, 0, 0});
    // The mesh goes on the renderer and the collider is given none of its own, so its hull has to
    // come from the renderer. The last case of the table below relies on that link.
    hull->AddComponent<MeshRenderer>()->SetMesh("Cube");
    auto* hullCollider = hull->AddComponent<MeshCollider>();
    // What the loader and the debug tools do: write a field through its visitor.
    auto writeField = [](Component* component, const char* fields) {
        ReadContext ctx;
        const nlohmann::json json = nlohmann::json::parse(fields);
        // The reader writes the fields without going through setters such as SetSize, so the
        // change has to be noticed without a setter's help.
        auto reader = FieldVisitor::Reader(json, ctx);
        component->VisitFields(reader);
    };
    // Keeps the body moving by 0.02 m a step through all the cases, so that changes arrive while
    // its pose is changing as well.
    mover->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Steps(5);
    // Looks for the expected collider among the hits instead of asking for a single one, with a
    // probe small enough to tell the old shape from the new.
    auto finds = [](glm::vec3 at, Collider* expected) {
        const auto hits = Physics::OverlapSphere(at, 0.05f);
        return std::find(hits.begin(), hits.end(), expected) != hits.end();
    };
    // Shows that the probe finds the arm before anything is changed, so a later miss is down to
    // the change.
    ASSERT_TRUE(finds(arm->GetTransform().Position(), armCollider));

    // The cases build on each other, so their order matters. The arm's centre stays 2 up after the
    // second case: size 6 then spans -1 to 5 around the arm and the probe at 4.8 misses the old
    // box, which ended at 2.5. Size 12 spans -4 to 8, and the probe at 7.5 lies beyond the
    // previous 5.
    const struct {
        const char* change;
        std::function<void()> apply;
        // A function and not a fixed point, because it is called after the step, when the arm has
        // moved on with its body.
        std::function<glm::vec3()> where;
        Collider* collider;
    } cases[] = {
        {"a child collider moved on its moving body", [&] { arm->GetTransform().SetLocalPosition({0, 0, 3}); },
         [&] { return arm->GetTransform().Position(); }, armCollider},
        {"the centre of a moving body's collider", [&] { armCollider->SetCenter({0, 2, 0}); },
         [&] { return arm->GetTransform().Position() + glm::vec3(0, 2, 0); }, armCollider},
        {"the size of a moving body's collider", [&] { armCollider->SetSize({1, 6, 1}); },
         [&] { return arm->GetTransform().Position() + glm::vec3(0, 4.8f, 0); }, armCollider},
        {"the centre of a static collider", [&] { postCollider->SetCenter({0, 3, 0}); },
         [&] { return glm::vec3(10, 3, 0); }, postCollider},
        {"a size written through the field visitor", [&] { writeField(armCollider, R"({"_size": [1, 12, 1]})"); },
         [&] { return arm->GetTransform().Position() + glm::vec3(0, 7.5f, 0); }, armCollider},
        {"the renderer mesh a mesh collider follows", [&] { hull->GetComponent<MeshRenderer>()->SetMesh("Cylinder"); },
         [&] { return glm::vec3(-10, 0.95f, 0); }, hullCollider},
    };
    for (const auto& c : cases) {
        c.apply();
        // One step is all a change is given to arrive.
        Steps(1);
        EXPECT_TRUE(finds(c.where(), c.collider)) << c.change;
    }
    // A layer change reaches the world too, though no field or transform moved
    // (without the hull, whose shape is compared at every sync, nothing else is looked at).
    Destroy(hull);
    // Steps with the hull gone, so that the layer is the only collider change the next step has to
    // notice.
    Steps(2);
    arm->SetLayer(5);
    Steps(1);
    // The offset of 2 is the collider's centre, still in force from the second case of the table.
    const glm::vec3 armCentre = arm->GetTransform().Position() + glm::vec3(0, 2, 0);
    EXPECT_EQ(Physics::OverlapSphere(armCentre, 0.05f, 1u << 5), std::vector<Collider*>{armCollider});
    // Nothing may be left on the old layer: the collider has moved from one to the other and is
    // not in both.
    EXPECT_TRUE(Physics::OverlapSphere(armCentre, 0.05f, 1u << 0).empty());

    // A body added under a static collider takes it along.
    auto* postBody = post->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(postCollider->AttachedRigidbody(), postBody);
    // The post stood at exactly 0, so even the few millimetres of a first step under gravity show
    // that it is no longer static.
    EXPECT_LT(post->GetTransform().Position().y, 0.0f);  // it falls
}

TEST_F(PhysicsComponents, MovingTheTransformMovesTheBody) {
    Scene* scene = Load("drop", kDropBox);
    GameObject* box = Find(scene, "Box");
    auto* body = box->GetComponent<Rigidbody>();
    Steps(10);
    // Replaces the speed gained in ten steps of falling, so that the move expected below comes
    // from this velocity and one step of gravity.
    body->SetVelocity({1, 0, 0});
    box->GetTransform().SetPosition({5, 8, 5});
    Steps(1);
    // The new place plus one step at 1 m/s. In the same step gravity takes about 4 mm off the
    // height, which the tolerance of the next line allows for.
    EXPECT_NEAR(box->GetTransform().Position().x, 5.0f + 0.02f, 1e-3f);
    EXPECT_NEAR(box->GetTransform().Position().y, 8.0f, 0.01f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);  // a teleport keeps the velocity
}

TEST_F(PhysicsComponents, KinematicChildRidesWithItsMovingParentAndPushes) {
    Scene* scene = Load("ride", R"({"objects": [
      {"id": 1, "name": "Rig", "components": [],
       "children": [{"id": 2, "name": "Ball", "transform": {"position": [0, 1, 0]},
                     "components": [{"type": "Rigidbody", "_isKinematic": true, "_useGravity": false},
                                    {"type": "SphereCollider", "_radius": 0.5}]}]},
      {"id": 3, "name": "Crate", "transform": {"position": [3, 1, 0]},
       "components": [{"type": "Rigidbody", "_useGravity": false}, {"type": "BoxCollider"}]}
    ]})");
    // The rig has neither body nor collider. Its movement reaches physics only through the world
    // transform of its child.
    Transform& rig = Find(scene, "Rig")->GetTransform();
    auto* ball = Find(scene, "Rig/Ball")->GetComponent<Rigidbody>();
    for (int i = 1; i <= 100; ++i) {
        rig.SetPosition({0.05f * i, 0, 0});  // 2.5 m/s to the right, into the crate
        Steps(1);
        // Checked at every step, so the ball may not lag behind the rig by even one.
        EXPECT_NEAR(ball->Position().x, 0.05f * i, 1e-4f);
    }
    // A kinematic body gets its velocity from the distance it was moved: 0.05 m in 0.02 s is 2.5
    // m/s. This is what lets it push the crate.
    EXPECT_NEAR(ball->Velocity().x, 2.5f, 1e-2f);
    EXPECT_EQ(Find(scene, "Rig/Ball")->GetTransform().Position().x, rig.Position().x);  // never written back
    // The crate's near face is at 2.5 and the ball's radius is 0.5, so they meet when the ball is
    // at x = 2, around step 40. The remaining steps carry the crate along.
    EXPECT_GT(Find(scene, "Crate")->GetTransform().Position().x, 4.0f);                 // pushed ahead
    // A jump too far for one step is a teleport, not a 1000 m/s move.
    rig.SetPosition({-20, 0, 0});
    Steps(1);
    EXPECT_NEAR(ball->Position().x, -20.0f, 1e-4f);
    // The 2.5 m/s from before the jump has to be gone as well, not only the speed that the jump
    // would imply.
    EXPECT_EQ(ball->Velocity(), glm::vec3(0.0f));
}

// The camera is turned by 90 degrees, so the ball's local z offset points along world x and it
// starts at (1, 2, -5). Mixing up local and world space during the launch would show in the
// coordinates checked at the end.
TEST_F(PhysicsComponents, ReparentingKeepsTheBodyWhereTheTransformIs) {
    Scene* scene = Load("launch", R"({"objects": [
      {"id": 1, "name": "Camera", "transform": {"position": [0, 2, -5], "rotation": [0, 90, 0]},
       "children": [{"id": 2, "name": "Ball", "transform": {"position": [0, 0, 1]},
                     "components": [{"type": "Rigidbody", "_isKinematic": true, "_useGravity": false},
                                    {"type": "SphereCollider", "_radius": 0.2}]}]}
    ]})");
    GameObject* ballObject = Find(scene, "Camera/Ball");
    auto* ball = ballObject->GetComponent<Rigidbody>();
    Steps(5);
    const glm::vec3 before = ballObject->GetTransform().Position();
    // The launch: dynamic, detached keeping the world pose, one velocity change.
    ball->SetIsKinematic(false);
    ballObject->GetTransform().SetParent(nullptr, true);
    // A velocity change does not depend on the mass, so the ball leaves at exactly 10 m/s along
    // world z.
    ball->AddForce({0, 0, 10}, ForceMode::VelocityChange);
    Steps(1);
    const glm::vec3 after = ballObject->GetTransform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    // One step at 10 m/s is 0.2 m. Gravity is off for this ball, so the other two coordinates must
    // not change.
    EXPECT_NEAR(after.z, before.z + 10 * 0.02f, 1e-4f);
    EXPECT_NEAR(ball->Velocity().z, 10.0f, 1e-4f);
}

TEST_F(PhysicsComponents, DeactivatedObjectLeavesTheWorldAndKeepsItsVelocities) {
    Scene* scene = Load("drop", kDropBox);
    GameObject* box = Find(scene, "Box");
    auto* body = box->GetComponent<Rigidbody>();
    // After 0.4 s the box is at about 4 m/s and has fallen less than a metre, so it is switched
    // off in mid-air, before it has touched the floor.
    Steps(20);
    const glm::vec3 v = body->Velocity();
    ASSERT_LT(v.y, -1.0f);
    box->SetActive(false);
    // No step comes between the switch and the query: the collider has to leave the world at once.
    EXPECT_TRUE(Physics::OverlapSphere(box->GetTransform().Position(), 0.1f).empty());
    Steps(50);
    // Compared exactly, since nothing may act on the body while it is out. The same 50 steps would
    // have brought an active box down to the floor and left a contact in its recorder.
    EXPECT_EQ(body->Velocity(), v);
    EXPECT_TRUE(box->GetComponent<EventRecorder>()->contacts.empty());
    body->SetVelocity(glm::vec3(0.0f));  // what an exploding bomb does on the way out
    EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
    box->SetActive(true);
    // Coming back takes effect at once too, again without a step.
    EXPECT_EQ(Physics::OverlapSphere(box->GetTransform().Position(), 0.1f).size(), 1u);
}

TEST_F(PhysicsComponents, RaycastFindsComponentsAndSkipsTheIgnoreRaycastLayer) {
    Scene* scene = Load("rays", R"({"objects": [
      {"id": 1, "name": "Glass", "layer": 2, "transform": {"position": [0, 0, 3]}, "components": [{"type": "BoxCollider"}]},
      {"id": 2, "name": "Wall", "transform": {"position": [0, 0, 6]}, "components": [{"type": "BoxCollider"}]}
    ]})");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
    // The glass is nearer but sits on layer 2, which a ray cast without a mask passes over, so the
    // wall behind it is hit.
    EXPECT_EQ(hit.collider, Find(scene, "Wall")->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &Find(scene, "Wall")->GetTransform());
    // The wall's centre is at 6 and its half depth is 0.5, so the near face is at 5.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, kUnlimited, Physics::kAllLayers));
    EXPECT_EQ(hit.collider, Find(scene, "Glass")->GetComponent<Collider>());
    // Moving an object's layer moves its collider's.
    Find(scene, "Glass")->SetLayer(0);
    // The default mask now finds the glass, and with no step in between: queries have to see a
    // layer change by themselves.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, Find(scene, "Glass")->GetComponent<Collider>());
    EXPECT_EQ(Physics::NameToLayer("Ignore Raycast"), 2);
    // One bit for each named layer: layers 0 and 5 give 1 + 32 = 33.
    EXPECT_EQ(Physics::GetMask({"Default", "UI"}), (1u << 0) | (1u << 5));
}

TEST_F(PhysicsComponents, MaterialsComeFromAssetsAndBadOnesAreRefused) {
    Scene* scene = Load("materials", R"({"objects": [
      {"id": 1, "name": "Pad", "components": [{"type": "BoxCollider", "_material": "assets/physics/bouncy.json"}]}
    ]})");
    auto* pad = Find(scene, "Pad")->GetComponent<Collider>();
    // Stops the test here if the asset did not load, as the next lines follow the pointer.
    ASSERT_TRUE(pad->SharedMaterial());
    EXPECT_FLOAT_EQ(pad->SharedMaterial()->Bounciness(), 0.8f);
    EXPECT_EQ(pad->SharedMaterial()->BounceCombine(), CombineMode::Maximum);
    Steps(1);
    // Reads the value back from the physics world through the collider's handle, not from the
    // component, so it shows what the simulation uses.
    EXPECT_FLOAT_EQ(PhysicsSystem::World().ColliderMaterial(pad->Handle()).bounciness, 0.8f);
    pad->SharedMaterial()->SetBounciness(0.3f);  // shared: reaches the world at the next step
    Steps(1);
    EXPECT_FLOAT_EQ(PhysicsSystem::World().ColliderMaterial(pad->Handle()).bounciness, 0.3f);

    Log::Clear();
    // A material that cannot be loaded fails the whole scene and not just its collider. The log
    // has to name both the file and the field, so that the mistake can be found in the scene.
    EXPECT_EQ(SceneManager::LoadSceneNow(TempScene("missing", R"({"objects": [
      {"id": 1, "name": "Pad", "components": [{"type": "BoxCollider", "_material": "assets/physics/nope.json"}]}]})")),
              nullptr);
    EXPECT_TRUE(Log::Contains("nope.json"));
    EXPECT_TRUE(Log::Contains("_material"));

    std::string error;
    // Values out of range and unknown names are both refused, and the message carries the name of
    // the field at fault.
    EXPECT_FALSE(PhysicMaterial::Parse(nlohmann::json::parse(R"({"bounciness": 2})"), &error));
    EXPECT_NE(error.find("bounciness"), std::string::npos);
    EXPECT_FALSE(PhysicMaterial::Parse(nlohmann::json::parse(R"({"frictionCombine": "Median"})"), &error));
    EXPECT_NE(error.find("frictionCombine"), std::string::npos);
}

TEST_F(PhysicsComponents, MeshColliderIsTheHullOfABuiltInOrRendererMesh) {
    Scene* scene = Load("mesh", R"({"objects": [
      {"id": 1, "name": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [20, 1, 20]},
       "components": [{"type": "BoxCollider"}]},
      {"id": 2, "name": "Drum", "transform": {"position": [0, 3, 0], "scale": [1, 0.5, 1]},
       "components": [{"type": "Rigidbody"}, {"type": "MeshCollider", "_mesh": "Cylinder"}]},
      {"id": 3, "name": "Rock", "transform": {"position": [4, 0.5, 0]},
       "components": [{"type": "MeshCollider", "_points": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0, -0.5, 0.5], [0, 0.5, 0]]}]}
    ]})");
    Steps(200);
    // The built-in cylinder is 2 m tall; scaled by 0.5 it stands 1 m, centred 0.5 m up.
    EXPECT_NEAR(Find(scene, "Drum")->GetTransform().Position().y, 0.5f, 0.03f);
    // The rock's highest point is 0.5 above its centre, at y = 1, so this probe is just under the
    // tip.
    EXPECT_EQ(Physics::OverlapSphere({4, 0.9f, 0}, 0.05f).size(), 1u);  // near the rock's tip
    // This point is inside the rock's bounding box but outside its hull, so a box used in place of
    // the hull would be hit here.
    EXPECT_TRUE(Physics::OverlapSphere({4.45f, 0.9f, 0.45f}, 0.05f).empty());

    Log::Clear();
    // An unknown mesh name makes the load fail, and the log has to repeat that name.
    EXPECT_EQ(SceneManager::LoadSceneNow(TempScene("badmesh", R"({"objects": [
      {"id": 1, "name": "Thing", "components": [{"type": "MeshCollider", "_mesh": "Teapot"}]}]})")),
              nullptr);
    EXPECT_TRUE(Log::Contains("Teapot"));
}

// One row of the settings table: the text to parse and a word that the error must contain.
struct SettingsCase {
    const char* json;
    const char* error;  // nullptr: valid
};

TEST_F(PhysicsComponents, SettingsFileIsCheckedAndApplied) {
    const SettingsCase cases[] = {
        {R"({"layers": {"8": "Ball"}, "ignoreCollisions": [["Ball", "UI"], [3, 4]], "queriesHitTriggers": false})", nullptr},
        {R"({"gravity": [0, -9.81]})", "gravity"},
        {R"({"layers": {"40": "Far"}})", "40"},
        {R"({"ignoreCollisions": [["Ball", "Nowhere"]]})", "Nowhere"},
        {R"({"sleep": {"linear": -1}})", "linear"},
        {R"({"gravity": [0, -9.81, 0], "colour": "red"})", "colour"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.json);
        // New for each row, so that a message from the row before cannot satisfy this one.
        std::string error;
        auto settings = PhysicsSettings::Parse(nlohmann::json::parse(c.json), &error);
        if (c.error) {
            EXPECT_FALSE(settings);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused row has no settings to apply, so the checks below are reached only by
            // valid ones.
            continue;
        }
        ASSERT_TRUE(settings) << error;
        PhysicsSystem::ApplySettings(*settings);
        // These expectations belong to the one valid row. It gives "Ball" layer 8 and names "UI"
        // without listing it, so that name has to be known already as layer 5.
        EXPECT_EQ(Physics::NameToLayer("Ball"), 8);
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 5));
        // The row says 3 and 4, and the query asks in the other order: an ignored pair holds both
        // ways.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
        // A pair that is not listed goes on colliding.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
        EXPECT_FALSE(Physics::QueriesHitTriggers());
    }
    // The project's own file is valid and keeps the ignore-ray-cast layer.
    ASSERT_TRUE(PhysicsSystem::LoadSettings());
    EXPECT_EQ(Physics::LayerToName(2), "Ignore Raycast");
}

}  // namespace
}  // namespace physics_test
