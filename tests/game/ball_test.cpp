/*
 * Plays the ball in a small scene loaded from JSON: taps are fed as pointer input, frames run the
 * controller and the physics, and the tests then look at the ball's velocity, its parent, captured
 * sounds and vibrations, the shake intensity and the refresh button. A launch frees the ball from
 * the camera and sends it straight on without gravity until its first contact. Later tests ask
 * IsResolved when the ball no longer holds up the level. Since the world is rebuilt between rows,
 * object pointers and positions have to be fetched again after each restart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ball/ball_controller.h"
#include "game/level_flow/level_controller.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/services/services_system.h"
#include "platform/time/time.h"
#include "tests/game/level_objects_fixture.h"

using namespace platform;

namespace {

// The camera looks along +Z from (0, 2, -10) with the ball under it; a wall
// stands at z = 10 over a floor; a panel covers the top fifth of the screen.
// Impacts add 0.125 to the shake and never decay, so the intensity counts them.
constexpr const char* kBallScene = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 2, -10]}, "components": [{"type": "Camera", "_isMain": true}],
   "children": [{"id": 2, "name": "Ball", "tag": "Ball", "transform": {"position": [0, -0.5, 2]},
     "components": [{"type": "Rigidbody", "_isKinematic": true, "_useGravity": false},
                    {"type": "SphereCollider", "_radius": 0.25},
                    {"type": "BallController", "_body": 2, "_cam": 1, "_launchAudio": 3, "_firstHitAudio": 4,
                     "_refreshButton": 5, "_throwForce": 20}]}]},
  {"id": 3, "name": "LaunchAudio", "components": [{"type": "AudioSource", "_clip": "assets/sounds/launch.wav"}]},
  {"id": 4, "name": "FirstHitAudio", "components": [{"type": "AudioSource", "_clip": "assets/sounds/first_hit.wav"}]},
  {"id": 5, "name": "Refresh", "active": false},
  {"name": "Wall", "transform": {"position": [0, 0, 10]}, "components": [{"type": "BoxCollider", "_size": [6, 6, 1]}]},
  {"name": "Floor", "transform": {"position": [0, -3.5, 0]}, "components": [{"type": "BoxCollider", "_size": [60, 1, 60]}]},
  {"name": "Level", "components": [{"type": "LevelController"}]},
  {"name": "Shake", "components": [{"type": "ScreenShakeController", "_maxIntensity": 1,
     "_shakeCurve": [[0, 0]], "_increaseCurve": [[0, 0.125]], "_decreaseCurve": [[0, 0]]}]},
  {"name": "Events", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
      {"type": "RectTransform", "_anchorMin": [0, 0.8], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
      {"type": "Image"}]}]}
]})";

class BallTest : public play_test::GameFixture {
protected:
    // The services run before the scene is loaded and, in TearDown, until the base fixture has
    // finished, so components find them throughout.
    void SetUp() override {
        GameFixture::SetUp();
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
        StartScene();
    }
    void TearDown() override {
        GameFixture::TearDown();
        ServicesSystem::Stop();
    }
    void StartScene() {
        scene = Load("ball", kBallScene);
        // One frame lets the components start; the ball is looked up and reset only after that.
        Frames(1);
        ball = BallController::Instance.GetOrNull();
        ASSERT_NE(ball, nullptr);
        ball->ResetBall();
        camera = Camera::Main();
    }
    // Makes scene, ball and camera point into the new world. Pointers or positions taken before
    // this call are stale.
    void Restart() {
        ResetWorld();
        StartScene();
    }

    glm::vec2 ScreenOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    glm::vec3 BallPosition() const { return ball->GetTransform().Position(); }
    glm::vec3 Velocity() const { return ball->Body()->Velocity(); }
    // Where a tap at `screen` on empty sky sends the ball.
    glm::vec3 SkyTarget(glm::vec2 screen) const {
        // The ball does not sit at the camera, so its direction is taken from the ball to this far
        // point and differs slightly from the ray's own.
        Ray ray = camera->ScreenPointToRay(screen);
        return ray.origin + ray.direction * 999.0f;
    }

    // Every finger goes down in one frame and comes up, tapping, in the next.
    void TapAll(std::vector<glm::vec2> points) {
        // The ids are made up front, so press and release belong to the same finger. The lambdas
        // run later, inside the frame, and therefore copy the points and ids.
        std::vector<long long> ids;
        for (size_t i = 0; i < points.size(); ++i) ids.push_back(Input::NewPointerId());
        NextFrameInput([=] {
            for (size_t i = 0; i < points.size(); ++i) Input::FeedPointer(ids[i], points[i].x, points[i].y, true);
        });
        Frames(1);
        NextFrameInput([=] {
            for (size_t i = 0; i < points.size(); ++i) Input::FeedPointer(ids[i], points[i].x, points[i].y, false);
        });
        // The release is handled in this frame, so a launch has already happened on return and
        // Time::GameTime() is its time.
        Frames(1);
    }

    // Events carry the bare clip name: assets/sounds/launch.wav is counted as "launch". Events
    // without a kind or clip fall back to an empty string and do not match.
    static int Sounds(const char* clip) {
        int n = 0;
        for (const auto& e : EventStream::Captured())
            if (e.value("kind", "") == "sound" && e.value("clip", "") == clip) ++n;
        return n;
    }
    // Runs frames of `dt` until `seconds` of game time have passed since `from`.
    static void RunUntil(double from, double seconds, double dt = 0.1) {
        while (Time::GameTime() < from + seconds) Frames(1, dt);
    }

    // All three belong to the world and are set anew by StartScene.
    Scene* scene = nullptr;
    BallController* ball = nullptr;
    Camera* camera = nullptr;
};

// Bounds the length of the difference, not each component on its own.
void ExpectNear(glm::vec3 got, glm::vec3 want, float eps) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, eps) << "got " << got.x << ", " << got.y << ", " << got.z
                                                       << " want " << want.x << ", " << want.y << ", " << want.z;
}

}  // namespace

TEST_F(BallTest, TapsAimTheLaunch) {
    // On the wall's near face: its centre is at z = 10 and it is 1 thick, so the face lies at 9.5.
    const glm::vec3 wallPoint(1, 0, 9.5f);
    // High enough to miss the wall, yet below the panel, which begins at 80% of the screen's
    // height.
    const glm::vec2 sky(270, 700);
    enum Aim { Ball, Wall, Sky, Panel };
    struct Row {
        const char* what;
        std::vector<Aim> fingers;  // tapping in the same frame, in this order
        bool launched;
        std::vector<Aim> targets;  // one impulse of 20 toward each
    };
    const Row rows[] = {
        {"a tap on the wall aims at the hit point", {Wall}, true, {Wall}},
        {"a tap on empty sky aims 999 units along the ray", {Sky}, true, {Sky}},
        {"a tap on the ball launches nothing, whatever the other fingers do", {Ball, Wall}, false, {}},
        {"a tap that began over the interface launches nothing", {Panel}, false, {}},
        {"two tapping fingers launch twice", {Wall, Sky}, true, {Wall, Sky}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        const glm::vec3 start = BallPosition();
        // Works from the ball's position after the restart, because the camera and the ball are
        // new objects for each row.
        auto screen = [&](Aim a) {
            switch (a) {
                case Ball: return ScreenOf(start);
                case Wall: return ScreenOf(wallPoint);
                case Sky: return sky;
                default: return glm::vec2(270, 900);
            }
        };
        std::vector<glm::vec2> points;
        for (Aim a : row.fingers) points.push_back(screen(a));
        // Sounds from loading and starting the scene must not count as launches.
        EventStream::ClearCaptured();
        TapAll(points);

        EXPECT_EQ(ball->IsLaunched(), row.launched);
        EXPECT_EQ(Sounds("launch"), static_cast<int>(row.targets.size()));
        glm::vec3 expected(0.0f);
        // Impulses add up: with two fingers the ball gets 20 toward the wall point plus 20 toward
        // the sky point. Comparing the sum with the velocity directly holds for a body of mass 1
        // that no gravity has acted on yet.
        for (Aim a : row.targets) expected += 20.0f * glm::normalize((a == Wall ? wallPoint : SkyTarget(sky)) - start);
        ExpectNear(Velocity(), expected, 1e-2f);
        if (row.launched) {
            EXPECT_EQ(ball->GetTransform().Parent(), nullptr);
            EXPECT_FALSE(ball->Body()->IsKinematic());
            EXPECT_FALSE(ball->Body()->UseGravity()) << "flies straight until its first contact";
        } else {
            // A refused tap must leave the ball riding on the camera.
            EXPECT_EQ(ball->GetTransform().Parent(), &camera->GetTransform());
        }
    }
}

TEST_F(BallTest, RefreshButtonShowsAfterTenSecondsOnlyWhilePlaying) {
    struct Row {
        const char* what;
        bool launch, levelEnds;
        double seconds;
        bool shown;
    };
    const Row rows[] = {
        {"never before a launch", false, false, 12, false},
        {"not at 9.9 s", true, false, 9.9, false},
        {"shown once more than 10 s have passed", true, false, 10.2, true},
        {"not once the level has ended", true, true, 12, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        if (row.launch) TapAll({{270, 700}});
        // Taken right after the tap, so for a launched ball this is the time of the launch.
        const double from = Time::GameTime();
        // The level ends before any waiting, so the button's time comes while the game is no
        // longer being played.
        if (row.levelEnds) LevelController::Instance->_onLevelEnd.Invoke(false);
        // Steps are 0.1 s and may overshoot by up to one step: 9.9 s can end near 10 s, which is
        // not yet more than 10, while 10.2 s is clearly past it.
        RunUntil(from, row.seconds);
        EXPECT_EQ(Find(scene, "Refresh")->ActiveSelf(), row.shown);
    }
}

TEST_F(BallTest, FirstContactSoundsVibratesWhenAllowedAndShakesThreeTimes) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration allowed" : "vibration off");
        Restart();
        // A global setting, so it is set in both rounds instead of relying on what an earlier one
        // left.
        VibrationSettings::ENABLED = vibration;
        EventStream::ClearCaptured();
        TapAll({ScreenOf({0, 0, 9.5f})});
        // From z = -8, where the scene puts the ball, to the wall's face is about 17.3 units less
        // the radius; at speed 20 that takes under 0.9 s, so 60 frames at 60 a second are enough.
        Frames(60);  // reaches the wall
        EXPECT_TRUE(ball->Body()->UseGravity());
        EXPECT_EQ(Sounds("first_hit"), 1);
        EXPECT_EQ(CountEvents("vibrate"), vibration ? 1 : 0);
        // One contact adds three impacts of 0.125 each, giving 0.375. The decrease curve is flat
        // zero, so nothing is lost over the frames in between.
        EXPECT_FLOAT_EQ(ScreenShakeController::Instance()->CurrentIntensity(), 3 * 0.125f);

        Frames(120);  // falls and lands on the floor: later contacts give nothing
        // The floor's top is at y = -3, so a ball of radius 0.25 rests with its centre at about
        // -2.75.
        EXPECT_LT(BallPosition().y, -2.0f);
        EXPECT_EQ(Sounds("first_hit"), 1);
        EXPECT_EQ(CountEvents("vibrate"), vibration ? 1 : 0);
        EXPECT_FLOAT_EQ(ScreenShakeController::Instance()->CurrentIntensity(), 3 * 0.125f);
    }
}

TEST_F(BallTest, ResolvedASecondAfterLaunchOnceFallenOrWhenFarAway) {
    // Above everything: the ball counts as fallen wherever it flies.
    GameObject* lineObject = GameObject::Create("FallLine");
    lineObject->GetTransform().SetPosition({0, 50, 0});
    Ref<Transform> line = &lineObject->GetTransform();

    EXPECT_FALSE(ball->IsResolved(line)) << "on the camera, within 30 units of the origin";
    // Tests the distance rule alone, with the ball not launched: (0, 2, 30) is about 30.07 units
    // from the origin.
    ball->GetTransform().SetPosition({0, 2, 30});
    EXPECT_TRUE(ball->IsResolved(line)) << "30 units or more away";
    // Puts the ball back on the camera, or it could not be launched from there and would still
    // count as far away.
    ball->ResetBall();

    TapAll({{270, 700}});
    const double launch = Time::GameTime();
    // Small steps keep the overshoot under 0.017 s, so this ends before the full second.
    RunUntil(launch, 0.95, 1.0 / 60.0);
    EXPECT_FALSE(ball->IsResolved(line)) << "not before a second has passed";
    // Counted from the launch again, not from the last check. After about 1.02 s the ball has
    // flown some 20 units from a start about 8 units from the origin, so it is still within 30 and
    // the distance rule cannot be what resolves it.
    RunUntil(launch, 1.02, 1.0 / 60.0);
    EXPECT_TRUE(ball->IsResolved(line));
}

// A ball left lying on the arrangement must let the level end: it is resolved
// once it has lain still for half a second, though it never falls.
TEST_F(BallTest, ResolvedOnceItHasLainStillForHalfASecondThoughNotFallen) {
    GameObject* lineObject = GameObject::Create("FallLine");
    // Far below the floor, so the ball cannot count as fallen in this test.
    lineObject->GetTransform().SetPosition({0, -100, 0});
    Ref<Transform> line = &lineObject->GetTransform();
    TapAll({ScreenOf({0, 0, 9.5f})});
    // Enough time for the flight, the bounce and the drop, but not for the ball to come to rest,
    // as the next check needs.
    Frames(120);  // reaches the wall, drops to the floor
    EXPECT_FALSE(ball->IsResolved(line)) << "still rolling";
    ASSERT_LT(BallPosition().y, -2.5f) << "on the floor";
    // Stopped there, as friction would stop it on a stand (a little spin left is still rest).
    ball->Body()->SetVelocity(glm::vec3(0.0f));
    ball->Body()->SetAngularVelocity(glm::vec3(0.0f, 0.0f, 0.1f));
    RunUntil(Time::GameTime(), 0.4, 1.0 / 60.0);
    EXPECT_FALSE(ball->IsResolved(line)) << "not before half a second of rest";
    // Starts from the present time, so it adds to the 0.4 s already spent: about 0.6 s of rest in
    // all, past the half second.
    RunUntil(Time::GameTime(), 0.2, 1.0 / 60.0);
    EXPECT_TRUE(ball->IsResolved(line));
    // Shows that rest resolved the ball, not the fall line.
    EXPECT_GT(BallPosition().y, -100.0f) << "not fallen";
}

TEST_F(BallTest, BothFallFlagsClearedStillGiveAnAnswer) {
    std::string text = kBallScene;
    // Replacing zero characters inserts the flag in front of _throwForce, inside the
    // BallController's own properties.
    text.replace(text.find("\"_throwForce\""), 0, "\"_mustFall\": false, ");
    ResetWorld();
    // Repeats the steps of StartScene by hand, since that loads the unchanged scene text.
    scene = Load("ball_must_stay", text);
    Frames(1);
    ball = BallController::Instance.GetOrNull();
    ASSERT_NE(ball, nullptr);
    ball->ResetBall();
    camera = Camera::Main();
    GameObject* lineObject = GameObject::Create("FallLine");
    lineObject->GetTransform().SetPosition({0, 50, 0});
    Ref<Transform> line = &lineObject->GetTransform();

    EXPECT_FALSE(ball->IsResolved(line));  // returns at all: no endless recursion
    TapAll({{270, 700}});
    RunUntil(Time::GameTime(), 1.1, 1.0 / 60.0);
    EXPECT_TRUE(ball->IsResolved(line)) << "its goal is taken to be the fall";
}

TEST_F(BallTest, LaunchSpeedIgnoresTheCameraMotionTheBallRodeWith) {
    Transform& rig = camera->GetTransform();
    for (int i = 0; i < 10; ++i) {
        rig.RotateAround(glm::vec3(0), glm::vec3(0, 1, 0), 3.0f);
        Frames(1, 0.02);
    }
    // Makes sure there is a motion to ignore; without it the check below would pass for the wrong
    // reason.
    ASSERT_GT(glm::length(Velocity()), 1.0f) << "the riding body reports the camera's motion";
    // Read after the turns, since the ball has moved with the camera. The camera then stands
    // still, so SkyTarget gives the same point after the tap as during it.
    const glm::vec3 start = BallPosition();
    const glm::vec2 sky(270, 700);
    TapAll({sky});
    ExpectNear(Velocity(), 20.0f * glm::normalize(SkyTarget(sky) - start), 1e-2f);
}

TEST_F(BallTest, ADestroyedBallLeavesTheLevelEndNotification) {
    // The event belongs to the level controller, which outlives the ball, so the reference stays
    // valid.
    auto& onLevelEnd = LevelController::Instance->_onLevelEnd;
    // Other objects may be subscribed as well, so the count is compared with this one and not with
    // zero.
    const size_t subscribed = onLevelEnd.Count();
    Destroy(&ball->GetGameObject());
    // Destroy takes effect as the frame runs, so the count is read after one.
    Frames(1);
    EXPECT_EQ(onLevelEnd.Count(), subscribed - 1);
    onLevelEnd.Invoke(true);  // reaches nothing that is gone
}
