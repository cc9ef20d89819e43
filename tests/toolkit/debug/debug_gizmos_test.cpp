// Gizmo objects: lifetime, fade, mesh copies, and what they draw.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/assets.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "tests/support/engine_fixture.h"
#include "platform/render/gizmos.h"
#include "platform/ui/ui_registry.h"
#include "toolkit/debug/debug_gizmo_driver.h"
#include "toolkit/debug/debug_gizmos.h"
#include "toolkit/debug/gizmo_drawing.h"
#include "toolkit/debug/gizmo_shapes.h"

using namespace Orvane::DebugGizmos;

namespace {

// Records what gizmos draw and in which colour.
struct RecordingDrawing : GizmoDrawing {
    std::vector<std::string> calls;
    std::vector<float> alphas;
    glm::mat4 frustumMatrix{0.0f};
    // near starts at -1 because the arrow test expects 0; a frustum that was never drawn cannot
    // pass by its default.
    float fov = 0, range = 0, near = -1, aspect = 0;
    // Stores the name and the alpha set at that moment together, so entry i of calls and entry i
    // of alphas belong to the same draw.
    void Note(const char* what) {
        calls.push_back(what);
        alphas.push_back(Color().a);
    }
    void DrawLine(const glm::vec3&, const glm::vec3&) override { Note("line"); }
    void DrawCube(const glm::vec3&, const glm::vec3&, bool wire) override { Note(wire ? "wire cube" : "cube"); }
    void DrawSphere(const glm::vec3&, float, bool wire) override { Note(wire ? "wire sphere" : "sphere"); }
    void DrawFrustum(const glm::vec3&, float f, float mx, float mn, float a) override {
        Note("frustum");
        // Copied during the draw because the gizmo puts the old matrix back before DrawGizmo
        // returns.
        frustumMatrix = Matrix();
        fov = f, range = mx, near = mn, aspect = a;
    }
};

// Puts a recording drawing in place of the renderer's and starts each test with mesh copies
// switched off. The asset root moves to the source tree so that the relative path in kCube can be
// found.
class DebugGizmosTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!Orvane::kDebugGizmosEnabled) GTEST_SKIP() << "debug gizmos are switched off in this build";
        platform::RegisterRenderComponents();
        root = platform::Assets::Root();
        platform::Assets::SetRoot(QUELLIX_SOURCE_DIR);
        EmptyScene("gizmos");
        GizmoDrawing::SetCurrent(&drawing);
        DebugGizmos::SetMeshRendering(false);
    }
    void TearDown() override {
        // drawing is a member of the fixture, so the static pointer to it must be cleared before
        // the fixture is destroyed.
        GizmoDrawing::SetCurrent(nullptr);
        DebugGizmos::SetMeshRendering(false);
        platform::Assets::SetRoot(root);
        EngineTest::TearDown();
    }
    static constexpr const char* kCube = "assets/prefabs/debug/gizmo_cube.json";
    RecordingDrawing drawing;
    std::string root;
};

const glm::vec4 kRed{1, 0, 0, 1};

TEST_F(DebugGizmosTest, ALifetimeOfZeroOrLessBecomesOneHundredthOfASecond) {
    // NAN compares false with everything, so a plain "life <= 0" check would let it through; it
    // has to end up at 0.01 too.
    for (float life : {0.0f, -5.0f, NAN}) {
        CubeGizmo g("", glm::vec3(0), glm::vec3(1), kRed, false, life, 0);
        EXPECT_FLOAT_EQ(g.lifeTime, 0.01f);
    }
}

TEST_F(DebugGizmosTest, AGizmoIsDrawnAtLeastOnceEvenWhenItsLifeRanOut) {
    SphereGizmo g("", glm::vec3(0), 1, kRed, true, 0.01f, 0);
    g.Update(0.5f);  // life used up before it was ever drawn
    // 0.5 s is far beyond the 0.01 s lifetime, yet the gizmo stays alive until DrawGizmo has shown
    // it once.
    EXPECT_TRUE(g.Alive());
    g.DrawGizmo();
    EXPECT_FALSE(g.Alive());
    EXPECT_EQ(drawing.calls, std::vector<std::string>({"wire sphere"}));
    SphereGizmo h("", glm::vec3(0), 1, kRed, false, 0.01f, 0);
    h.Update(0.5f);
    h.Update(0.5f);  // advanced once more: shown by the update that found it spent
    EXPECT_FALSE(h.Alive());
}

TEST_F(DebugGizmosTest, LongGizmosFadeOverTheirLastSecondsAndShortOnesNever) {
    struct Case {
        float lifeTime, elapsed, alpha;
    } cases[] = {
        {1.0f, 0.0f, 1.0f},  {1.0f, 0.7f, 1.0f}, {1.0f, 0.85f, 0.5f}, {1.0f, 1.0f, 0.0f},
        {0.99f, 0.9f, 1.0f}, {2.0f, 1.85f, 0.5f},
    };
    // A lifetime of at least 1 s fades over its last 0.3 s. At 0.85 of 1 s, 0.15 s is left, and
    // 0.15 / 0.3 gives 0.5; at 0.7 the fade is only about to begin. The 0.99 s gizmo is too short
    // to fade and keeps full alpha at 0.9.
    for (auto& c : cases) {
        CubeGizmo g("", glm::vec3(0), glm::vec3(1), glm::vec4(1, 0, 0, 0.8f), false, c.lifeTime, 0);
        g.Update(c.elapsed);
        drawing.alphas.clear();
        g.DrawGizmo();
        // The fade multiplies the gizmo's own alpha and does not replace it: 0.8 at half fade is
        // drawn with 0.4.
        EXPECT_NEAR(drawing.alphas.at(0), 0.8f * c.alpha, 1e-4f) << c.lifeTime << " at " << c.elapsed;
    }
}

TEST_F(DebugGizmosTest, AnArrowCapIsAFrustumOpeningBackwards) {
    ArrowCapGizmo arrow("", glm::vec3(1, 2, 3), glm::vec3(0, 0, 1), 0.15f, 0.05f, kRed, true, 1, 0);
    const glm::mat4 before = drawing.Matrix();
    arrow.DrawGizmo();
    EXPECT_FLOAT_EQ(drawing.fov, 0.05f);
    EXPECT_FLOAT_EQ(drawing.range, 0.15f);
    EXPECT_FLOAT_EQ(drawing.near, 0.0f);
    EXPECT_FLOAT_EQ(drawing.aspect, 1.0f);
    // glm stores matrices by column: column 3 is the position and column 2 the direction of the
    // local z axis. The arrow points along +z, so a z axis of -z means that the frustum widens
    // backwards from the tip.
    const glm::vec3 apex(drawing.frustumMatrix[3]), forward(drawing.frustumMatrix[2]);
    EXPECT_NEAR(glm::distance(apex, glm::vec3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(forward, glm::vec3(0, 0, -1)), 0, 1e-5f);
    // The matrix belongs to the shared drawing; left changed, it would shift whatever is drawn
    // next.
    EXPECT_EQ(drawing.Matrix(), before);  // restored
    // Pointing straight up still gives a proper rotation.
    FrustrumGizmo up("", glm::vec3(0), glm::vec3(0, 1, 0), 30, 2, 0.1f, 1, kRed, true, 1, 0);
    up.DrawGizmo();
    // Straight up is the awkward case, because a rotation built from a direction and an up vector
    // breaks down when the two are parallel.
    EXPECT_NEAR(glm::distance(glm::vec3(drawing.frustumMatrix[2]), glm::vec3(0, -1, 0)), 0, 1e-5f);
}

TEST_F(DebugGizmosTest, MeshCopiesFollowTheSwitchFadeAndAreReleased) {
    // Whether a gizmo gets a mesh copy is settled when it is constructed: this one names a
    // template but is built with the switch off, so it has none.
    CubeGizmo before(kCube, glm::vec3(0), glm::vec3(1), kRed, false, 2, 0);
    EXPECT_EQ(before.GizmosMesh(), nullptr);
    EXPECT_FALSE(before.haveBeenShown);
    DebugGizmos::SetMeshRendering(true);
    CubeGizmo g(kCube, glm::vec3(1, 2, 3), glm::vec3(2, 3, 4), kRed, false, 2, 0);
    platform::GameObject* mesh = g.GizmosMesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(g.haveBeenShown);
    EXPECT_EQ(mesh->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(mesh->GetTransform().LocalScale(), glm::vec3(2, 3, 4));
    EXPECT_EQ(&mesh->GetTransform().Parent()->GetGameObject(), &DebugGizmos::Instance()->GetGameObject());
    platform::Material* material = g.GetMaterial();
    ASSERT_TRUE(material);
    // Uses the same template in green; the first gizmo must still read red afterwards, which a
    // shared material would not allow.
    CubeGizmo twin(kCube, glm::vec3(0), glm::vec3(1), glm::vec4(0, 1, 0, 1), false, 2, 0);
    EXPECT_NE(twin.GetMaterial(), material);  // each copy has its own material
    twin.ReleaseMesh();
    EXPECT_EQ(material->GetColor("_GizmoColor"), kRed);
    EXPECT_FLOAT_EQ(material->GetFloat("_GizmoAlpha"), 1.0f);
    // 1.5 s of 2 s leaves 0.5 s, more than the 0.3 s fade, so alpha stays 1. The next 0.35 s
    // leaves 0.15 s, which is half.
    g.Update(1.5f);
    EXPECT_FLOAT_EQ(material->GetFloat("_GizmoAlpha"), 1.0f);
    g.Update(0.35f);
    EXPECT_NEAR(material->GetFloat("_GizmoAlpha"), 0.5f, 1e-4f);
    DebugGizmos::SetMeshRendering(false);
    EXPECT_TRUE(g.GizmosMesh());  // existing copies stay
    g.ReleaseMesh();
    // Frames are run between the release and the check so that the destruction of the copy can
    // take effect.
    Frames(3);
    EXPECT_EQ(g.GizmosMesh(), nullptr);
    // With the copy gone, a second release and a further update must both cope with having no
    // mesh.
    EXPECT_NO_THROW(g.ReleaseMesh());
    EXPECT_NO_THROW(g.Update(0.1f));
}

TEST_F(DebugGizmosTest, AMeshTemplateWithoutARendererFailsConstruction) {
    DebugGizmos::SetMeshRendering(true);
    const std::string empty = TempScene("no_renderer", R"({"objects": [{"name": "Nothing"}]})");
    // This template loads but holds nothing to render, while the next one does not exist; both
    // must throw from the constructor, so no half-built gizmo is left.
    EXPECT_THROW(CubeGizmo(empty, glm::vec3(0), glm::vec3(1), kRed, false, 1, 0), std::runtime_error);
    EXPECT_THROW(CubeGizmo("missing.json", glm::vec3(0), glm::vec3(1), kRed, false, 1, 0), std::runtime_error);
}

TEST_F(DebugGizmosTest, TheServiceDrawingOperationsDoNothing) {
    DebugGizmos* service = DebugGizmos::Instance();
    // The calls must neither add a gizmo to the service's list nor reach the current drawing.
    service->DrawCube(glm::vec3(0), glm::vec3(1), kRed, 1, 0);
    service->DrawWireSphere(glm::vec3(0), 1, 1, 0);
    service->DrawLine(glm::vec3(0), glm::vec3(1), kRed, 1, 0);
    service->DrawRaycast(glm::vec2(0), RaycastHit2D{}, 1, 0);
    EXPECT_TRUE(service->Gizmos().empty());
    EXPECT_TRUE(drawing.calls.empty());
    EXPECT_FLOAT_EQ(service->MinLifetimeForFading(), 1.0f);
    EXPECT_FLOAT_EQ(service->FadeDuration(), 0.3f);
}

TEST_F(DebugGizmosTest, TheRendererDrawingBatchesShapesInTheFadedColour) {
    GizmoDrawing::SetCurrent(nullptr);  // the renderer's
    platform::Gizmos::SetEnabled(true);
    ArrowCapGizmo arrow("", glm::vec3(0), glm::vec3(0, 0, 1), 0.15f, 30, glm::vec4(1, 0, 0, 1), true, 1, 0);
    arrow.Update(0.85f);  // half faded
    arrow.DrawGizmo();
    EXPECT_EQ(platform::Gizmos::Lines().size(), 24u);  // 12 edges
    // Half of 255 is 127.5, so a tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(platform::Gizmos::Lines()[0].color[3], 128, 1);
    LineGizmo line("", glm::vec3(0), glm::vec3(1), kRed, false, 5, 0);
    line.DrawGizmo();
    // Each line adds two vertices: the arrow's 24 plus 2 make 26, and index 25 is the end of the
    // new line. Its colour is unfaded, as no time has passed.
    EXPECT_EQ(platform::Gizmos::Lines().size(), 26u);
    EXPECT_EQ(platform::Gizmos::Lines()[25].color[3], 255);
    // The batch and its switch are static and outlive this test, so the frame is ended and drawing
    // turned off again.
    platform::Gizmos::EndFrame();
    platform::Gizmos::SetEnabled(false);
}

TEST_F(DebugGizmosTest, TheDriverSpawnsDrivesAndDropsItsGizmos) {
    platform::RegisterUiComponents();
    ASSERT_TRUE(platform::SceneManager::LoadSceneNow(TempScene("driver", R"({"objects": [
        {"name": "Gizmos", "components": [{"type": "DebugGizmoDriver", "_spawns": [
          {"shape": "Cube", "at": 0.5, "duration": 0.2, "mesh": 1, "template": "assets/prefabs/debug/gizmo_cube.json"},
          {"shape": "Sphere", "at": 0, "duration": 1}]}]}]})")));
    auto* driver = platform::FindFirstObjectOfType<DebugGizmoDriver>();
    ASSERT_TRUE(driver);
    Frames(2, 0.1);
    // After 0.2 s only the sphere, due at 0, has been spawned; the cube is due at 0.5.
    EXPECT_EQ(driver->Live().size(), 1u);
    Frames(4, 0.1);  // 0.6 s: the cube has come
    ASSERT_EQ(driver->Live().size(), 2u);
    // Held as a Ref, which reads as null once the object is destroyed, so it can still be checked
    // after the gizmo that owned the copy is gone.
    platform::Ref<platform::GameObject> mesh = driver->Live()[1]->GizmosMesh();
    EXPECT_TRUE(mesh);
    EXPECT_FALSE(DebugGizmos::MESH_GIZMOS);  // the spawn's choice does not stick
    // The cube ends at about 0.5 + 0.2 = 0.7 s and the sphere at about 1 s, so 1.4 s leaves room
    // for both.
    Frames(8, 0.1);  // 1.4 s: both spent, dropped, the copy released
    EXPECT_TRUE(driver->Live().empty());
    EXPECT_FALSE(mesh);
    EXPECT_EQ(drawing.calls.front(), "sphere");
}

}  // namespace
