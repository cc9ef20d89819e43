#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/recording_context.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_system.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {
class RenderComponentsTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderComponents();
    }
};
}  // namespace

TEST_F(RenderComponentsTest, BadRenderFieldsRefuseTheSceneNamingTheField) {
    struct Case {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "_mesh": "Teapot"})", "unknown mesh 'Teapot'"},
        {R"({"type": "MeshRenderer", "_material": {"shader": "Chrome"}})", "unknown shader 'Chrome'"},
        {R"({"type": "MeshRenderer", "_material": "assets/materials/missing.json"})", "missing.json"},
        {R"({"type": "Camera", "_clearFlags": "Sky"})", "\"Color\", \"Depth\" or \"Nothing\""},
        {R"({"type": "ParticleSystem", "_shape": "Donut"})", "\"Cone\" or \"Sphere\""},
    };
    for (const auto& c : cases) {
        Log::Clear();
        const auto path = TempScene("bad", std::string(R"({"objects": [{"id": 1, "name": "Thing", "components": [)") +
                                               c.component + "]}]}");
        EXPECT_EQ(SceneManager::LoadSceneNow(path), nullptr) << c.component;
        EXPECT_TRUE(Log::Contains(c.message)) << c.component;
        EXPECT_TRUE(Log::Contains("Thing")) << c.component;
    }
}

TEST_F(RenderComponentsTest, MainCameraAndPipelineRecordingFromTheScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("cams", R"({"objects": [
        {"id": 1, "name": "Overlay", "components": [{"type": "Camera", "_depth": 5, "_clearFlags": "Depth"}]},
        {"id": 2, "name": "Main", "components": [{"type": "Camera", "_isMain": true}]}]})")));
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::Main()->GetGameObject().Name(), "Main");
    RecordingContext context;
    RenderSystem::RenderCamerasTo(context);
    const auto lines = context.Describe();
    EXPECT_EQ(lines.front(), "begin Main");  // lower _depth first
    EXPECT_EQ(lines.back(), "end Overlay");
}

TEST_F(RenderComponentsTest, ParticlePlayReachesChildSystemsUnlessTold) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("confetti", R"({"objects": [
        {"id": 1, "name": "Confetti", "components": [{"type": "ParticleSystem", "_playOnAwake": false,
            "_looping": false, "_rate": 0, "_bursts": [{"time": 0, "count": 20}],
            "_startColors": ["#FF0000", "#00FF00"], "_colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}]}],
         "children": [{"id": 2, "name": "Sparks", "components": [{"type": "ParticleSystem", "_playOnAwake": false,
            "_rate": 0, "_bursts": [{"time": 0, "count": 5}]}]}]}]})")));
    auto* parent = ParticleSystem::All().at(0);
    auto* child = ParticleSystem::All().at(1);
    Frames(2);
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
    parent->Play(false);
    Frames(1);
    EXPECT_EQ(parent->ParticleCount(), 20);
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play();  // already playing itself: only the child starts
    Frames(1);
    EXPECT_EQ(child->ParticleCount(), 5);
    parent->Clear();
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
}
