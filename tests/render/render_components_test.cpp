/*
 * Checks how render components take their fields from scene JSON and how they behave once loaded;
 * cameras are recorded as lines of text here instead of being drawn. The tests write a small scene
 * to a temporary file, load it through SceneManager and then look at the live components, or at
 * the log when the load has to fail. The component types must be registered before a scene names
 * them, so the fixture does that right after the engine's own set-up.
 */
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
        {R"({"type": "MeshRenderer", "_mesh": "Cube"})", "MeshRenderer._material: missing"},
        {R"({"type": "MeshRenderer", "_material": null})", "MeshRenderer._material: missing"},
        {R"({"type": "MeshRenderer", "_material": {"shader": "Chrome"}})", "unknown shader 'Chrome'"},
        {R"({"type": "MeshRenderer", "_material": "assets/materials/missing.json"})", "missing.json"},
        {R"({"type": "Camera", "_clearFlags": "Sky"})", "\"Color\", \"Depth\" or \"Nothing\""},
        {R"({"type": "ParticleSystem", "_shape": "Donut"})", "\"Cone\" or \"Sphere\""},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because two cases expect the same message: the entry left by the
        // first would let the second pass without logging anything.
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
    // Overlay comes first in the file, yet Main is drawn first, so the order follows _depth: 5 for
    // Overlay, and a lower default for Main.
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
    // Relies on All() listing the parent before the child; at() throws if one of them is missing.
    auto* parent = ParticleSystem::All().at(0);
    auto* child = ParticleSystem::All().at(1);
    Frames(2);
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
    parent->Play(false);
    Frames(1);
    // _rate is 0, so the burst at time 0 is the sole source of particles and the counts are exact:
    // 20 here, 5 for the child later.
    EXPECT_EQ(parent->ParticleCount(), 20);
    EXPECT_EQ(child->ParticleCount(), 0);
    parent->Play();  // already playing itself: only the child starts
    Frames(1);
    EXPECT_EQ(child->ParticleCount(), 5);
    parent->Clear();
    EXPECT_EQ(parent->ParticleCount() + child->ParticleCount(), 0);
}

TEST_F(RenderComponentsTest, IdenticalInlineMaterialsShareOneInstanceAndCopyOnWrite) {
    const char* block = R"({"type": "MeshRenderer", "_material": {"shader": "Lit", "colors": {"_Color": "#F26B38"}}})";
    const char* other = R"({"type": "MeshRenderer", "_material": {"shader": "Lit", "colors": {"_Color": "#3860F2"}}})";
    std::string objects;
    // Objects 1 to 3 get the same material text and object 4 another colour, so r[0] to r[2]
    // should share an instance and r[3] stand apart.
    for (int i = 1; i <= 4; ++i)
        objects += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "name": "B)" +
                   std::to_string(i) + R"(", "components": [)" + (i == 4 ? other : block) + "]}";
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("blocks", R"({"objects": [)" + objects + "]}")));
    std::vector<MeshRenderer*> r;
    // Collects the renderers by name, B1 to B4, so the checks don't depend on the order of All().
    for (int i = 1; i <= 4; ++i)
        for (MeshRenderer* m : MeshRenderer::All())
            if (m->GetGameObject().Name() == "B" + std::to_string(i)) r.push_back(m);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]->SharedMaterial(), r[1]->SharedMaterial());
    EXPECT_EQ(r[0]->SharedMaterial(), r[2]->SharedMaterial());
    EXPECT_NE(r[0]->SharedMaterial(), r[3]->SharedMaterial());

    // One object's own change stays on that object.
    const glm::vec4 orange = r[1]->SharedMaterial()->GetColor("_Color");
    // GetMaterial gives r[0] a copy of its own before the change. From then on SharedMaterial of
    // r[0] is that copy, while r[1] and r[2] keep the orange one.
    r[0]->GetMaterial()->SetColor("_Color", glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(r[0]->SharedMaterial()->GetColor("_Color"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(r[1]->SharedMaterial()->GetColor("_Color"), orange);
    EXPECT_EQ(r[2]->SharedMaterial()->GetColor("_Color"), orange);

    // A shared instance edited in place is not handed out for its old content again.
    r[1]->SharedMaterial()->SetColor("_Color", glm::vec4(1, 1, 1, 1));
    std::string error;
    // This is the JSON the first three objects had. The instance of r[1] was made from it but is
    // white by now, so a lookup by the old text alone would return a white material; a new one has
    // to come back, in the original colour.
    auto fresh = Material::FromReference(nlohmann::json::parse(R"({"shader": "Lit", "colors": {"_Color": "#F26B38"}})"),
                                         "inline material", error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_NE(fresh, r[1]->SharedMaterial());
    EXPECT_EQ(fresh->GetColor("_Color"), orange);
}
