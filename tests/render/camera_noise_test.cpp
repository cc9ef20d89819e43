/*
 * Checks that camera noise moves the picture and leaves the camera object alone. The first test
 * drives a NoiseStage by hand: the profile and gains go in, Advance moves its clock, and Evaluate
 * reads the offset at that time. The second loads a scene with a noise component on the camera,
 * runs frames, then compares the plain view with the rendered one.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/camera_noise.h"
#include "platform/render/noise_stage.h"
#include "platform/render/render_registry.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

TEST(NoiseStage, GainsScaleTheOffsetAndTheClock) {
    NoiseProfile profile;
    profile.position[0] = {0.5f, 2.0f};
    profile.rotation[2] = {3.0f, 1.0f};
    NoiseStage stage;
    stage.SetProfile(profile);
    stage.SetFrequencyGain(2.0f);
    // The frequency gain stretches the clock itself: 0.37 s at gain 2 gives a time of 0.74.
    stage.Advance(0.37f);
    EXPECT_FLOAT_EQ(stage.Time(), 0.74f);
    const NoiseOffset full = stage.Evaluate();
    EXPECT_NE(full.position.x, 0.0f);
    EXPECT_EQ(full.position.y, 0.0f);  // a channel without amplitude stays still
    // One percent of slack over the amplitude, so up to 0.505 passes.
    EXPECT_LE(std::abs(full.position.x), 0.5f * 1.01f);
    stage.SetAmplitudeGain(0.5f);
    // Evaluate does not move the clock, so both calls sample the same moment and differ only by
    // the gain.
    EXPECT_NEAR(stage.Evaluate().position.x, full.position.x * 0.5f, 1e-6f);
    EXPECT_NEAR(stage.Evaluate().rotationDegrees.z, full.rotationDegrees.z * 0.5f, 1e-6f);
    stage.SetAmplitudeGain(0.0f);
    EXPECT_EQ(stage.Evaluate().position, glm::vec3(0.0f));
}

class CameraNoiseTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The component types must be registered before a scene naming them is loaded.
        RegisterRenderComponents();
    }
};

TEST_F(CameraNoiseTest, ShakesTheRenderedViewOnlyNeverTheTransform) {
    auto path = TempScene("noise", R"({"objects": [{"id": 1, "name": "Cam",
        "transform": {"position": [0, 2, -6], "rotation": [10, 0, 0]},
        "components": [{"type": "Camera", "_isMain": true},
                       {"type": "CameraNoise", "_positionAmplitude": [0.3, 0.3, 0], "_positionFrequency": [3, 4, 1],
                        "_rotationAmplitude": [2, 2, 1], "_rotationFrequency": [2, 3, 1]}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow(path)) << Log::Entries().back().message;
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto* noise = camera->GetGameObject().GetComponent<CameraNoise>();
    ASSERT_NE(noise, nullptr);
    // Lets the noise clock run before the offset is measured.
    Frames(10);
    EXPECT_EQ(camera->GetTransform().Position(), glm::vec3(0, 2, -6));
    EXPECT_EQ(camera->View().position, glm::vec3(0, 2, -6));
    EXPECT_GT(glm::length(camera->RenderedView().position - camera->View().position), 1e-4f);

    // The gain acts on the next read, without another frame. At zero the rendered view and its
    // matrix must equal the plain ones exactly, hence no tolerance.
    noise->SetAmplitudeGain(0.0f);
    EXPECT_EQ(camera->RenderedView().position, camera->View().position);
    EXPECT_EQ(camera->RenderData().WorldToCameraMatrix(), camera->WorldToCameraMatrix());
}
