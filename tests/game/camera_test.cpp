/*
 * Checks how finger drags turn the camera and how impacts shake it. The drag tests place a camera
 * by JSON, drag across a share of the screen and compare the result with angles worked out by
 * hand. The shake tests add impacts, step frames of 1/60 s and follow the intensity as it decays
 * and drives the gain of the camera noise. The controllers are reached through static instances,
 * so the scene must be loaded first.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "game/camera/camera_controller.h"
#include "platform/render/camera_noise.h"
#include "tests/game/level_objects_fixture.h"

using namespace platform;

namespace {

// With controlY the target is object 2 at the origin; without it, object 1 at (4, 0, 2). That
// offset target lets the horizontal test show that the orbit still runs about the origin.
std::string RigScene(glm::vec3 camera, bool controlY) {
    char text[1024];
    std::snprintf(text, sizeof text, R"({"objects": [
      {"id": 1, "name": "Target", "transform": {"position": [4, 0, 2]}},
      {"id": 2, "name": "Pivot", "transform": {"position": [0, 0, 0]}},
      {"id": 3, "name": "Camera", "transform": {"position": [%g, %g, %g]},
       "components": [{"type": "CameraController", "target": %d, "_controlY": %s}]}
    ]})", camera.x, camera.y, camera.z, controlY ? 2 : 1, controlY ? "true" : "false");
    return text;
}

void ExpectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

class CameraTest : public play_test::GameFixture {};

}  // namespace

TEST_F(CameraTest, HorizontalDragOrbitsAboutTheWorldVerticalWhateverTheTarget) {
    struct Case {
        float widths;  // drag length as a share of the screen width
        glm::vec3 position, forward;
    };
    // A drag of a share w turns the camera by 180 * w degrees. Half a width is 90 degrees and
    // takes (0, 3, -10) to (-10, 3, 0); a quarter to the left is -45 degrees and gives 10 * 0.7071
    // on each axis. Height stays 3 and the view stays level.
    const Case cases[] = {
        {1.0f, {0, 3, 10}, {0, 0, -1}},                    // full width: _cameraMoveSpeed.x = 180 degrees
        {0.5f, {-10, 3, 0}, {1, 0, 0}},
        {-0.25f, {7.0711f, 3, -7.0711f}, {-0.7071f, 0, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widths);
        ResetWorld();
        Scene* scene = Load("camera_orbit", RigScene({0, 3, -10}, false));
        Transform& cam = Find(scene, "Camera")->GetTransform();
        Frames(1);
        // A drag to the left starts at the right edge, so its whole path stays on the screen.
        const float x0 = c.widths > 0 ? 0.0f : static_cast<float>(kWidth);
        Drag({x0, 400}, {x0 + c.widths * kWidth, 400}, 12);
        ExpectNear(cam.Position(), c.position);
        ExpectNear(cam.Forward(), c.forward);

        // No frame runs after the reset, so position and direction must be back as soon as the
        // call returns.
        CameraController::Instance->ResetCamera();
        ExpectNear(cam.Position(), {0, 3, -10});
        ExpectNear(cam.Forward(), {0, 0, 1});
    }
}

TEST_F(CameraTest, TiltStaysInsideTheClampAndSnapsBackFromOutside) {
    struct Case {
        const char* what;
        glm::vec3 start;
        float heights;  // vertical drag as a share of the screen height (+ up)
        float elevation;
    };
    // The start (0, 3, -10) has an elevation of atan(3 / 10) = 16.6992 degrees. Half a height down
    // takes off 22.5 and leaves about -5.8, while a full height up would reach 61.7 and is held at
    // 45. The last case starts at atan(20 / 10), about 63.4 degrees, and must come back to 45
    // without any movement of the finger.
    const Case cases[] = {
        {"inside the range", {0, 3, -10}, -0.5f, 16.6992f - 22.5f},  // _cameraMoveSpeed.y = 45 per height
        {"stops at the upper limit", {0, 3, -10}, 1.0f, 45.0f},
        {"stops at the lower limit", {0, -3, -10}, -1.0f, -45.0f},
        {"a still finger pulls a camera from outside", {0, 20, -10}, 0.0f, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWorld();
        Scene* scene = Load("camera_tilt", RigScene(c.start, true));
        Transform& cam = Find(scene, "Camera")->GetTransform();
        Frames(1);
        // The target sits at the origin, so the length of the position is the orbit radius.
        const float distance = glm::length(cam.Position());
        Drag({270, 300}, {270, 300 + c.heights * kHeight}, 20);
        EXPECT_NEAR(CameraController::Elevation(cam.Position(), glm::vec3(0)), c.elevation, 1e-2f);
        EXPECT_NEAR(glm::length(cam.Position()), distance, 1e-3f) << "a tilt turns about the target";
    }
}

namespace {

// Intensity 0..1 maps straight to a factor; each impact adds 0.4; it decays 1 per second.
constexpr const char* kShakeScene = R"({"objects": [
  {"id": 1, "name": "Camera", "components": [{"type": "Camera"}, {"type": "CameraNoise", "_amplitudeGain": 0}]},
  {"id": 2, "name": "Shake", "components": [{"type": "ScreenShakeController", "_cam": 1, "_maxIntensity": 2,
     "_shakeCurve": [[0, 0, 1, 1], [1, 1, 1, 1]], "_increaseCurve": [[0, 0.4]], "_decreaseCurve": [[0, 1]]}]}
]})";

class ScreenShakeTest : public play_test::GameFixture {
protected:
    // The base set-up must come first, since the scene is loaded on top of it. If the instance is
    // missing, the fatal assertion keeps the test body from running with a null pointer.
    void SetUp() override {
        GameFixture::SetUp();
        Scene* scene = Load("shake", kShakeScene);
        noise = Find(scene, "Camera")->GetComponent<CameraNoise>();
        Frames(1);
        shake = ScreenShakeController::Instance();
        ASSERT_NE(shake, nullptr);
    }
    CameraNoise* noise = nullptr;
    ScreenShakeController* shake = nullptr;
};

}  // namespace

TEST_F(ScreenShakeTest, ImpactsInOneFrameRiseStepByStepAndNeverPassOne) {
    // Three impacts of 0.4 go 0.4, 0.8, and then 1.2, which is cut to 1.
    shake->Impact();
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.4f);
    shake->Impact();
    shake->Impact();
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 1.0f);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.0f) << "an impact waits for the next frame";

    Frames(1);
    // One frame takes off 1/60, leaving about 0.983. The curve passes that on unchanged and
    // _maxIntensity doubles it, for a gain of about 1.967.
    const float left = 1.0f - 1.0f / 60.0f;
    EXPECT_NEAR(shake->CurrentIntensity(), left, 1e-5f);
    EXPECT_NEAR(noise->AmplitudeGain(), 2.0f * left, 1e-4f);

    // 71 frames in all are about 1.18 s, longer than the 1 s a full shake needs, so this also
    // shows that the intensity stops at 0 instead of going negative.
    Frames(70);
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.0f);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.0f) << "the last decaying frame leaves the gain of intensity 0";
}

TEST_F(ScreenShakeTest, PlayerSettingOffStopsImpactsButARunningShakeStillDecays) {
    ScreenShakeSettings::ENABLED = false;
    RequestScreenShake();
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.0f);

    // Only the request made while the setting is on counts, so the intensity is 0.4 and not 0.8.
    // Decay ignores the setting: 0.4 is gone after 24 frames, within the 30 run here.
    ScreenShakeSettings::ENABLED = true;
    RequestScreenShake();
    ScreenShakeSettings::ENABLED = false;
    RequestScreenShake();
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.4f);
    Frames(30);
    EXPECT_FLOAT_EQ(shake->CurrentIntensity(), 0.0f);
}
