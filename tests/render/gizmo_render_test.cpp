// Gizmo shapes drawn for real through an offscreen GLES 3 context.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/camera.h"
#include "platform/render/gizmos.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_system.h"
#include "tests/support/offscreen_fixture.h"

using namespace platform;

namespace {

// Draws into a 200 pixel offscreen target. The scene holds one camera at z = -6 on black and one
// half-transparent cube, so whatever else shows up comes from the gizmo calls of the test.
class GizmoRenderTest : public test::OffscreenTest<200> {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        // A skip in the base SetUp does not end this function by itself; without the return the
        // scene would load and render after a skip.
        if (IsSkipped()) return;
        // Shapes drawn while gizmos are off are dropped, so this has to come before the first
        // draw.
        Gizmos::SetEnabled(true);
        ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("gizmos", R"({"objects": [
          {"name": "Camera", "transform": {"position": [0, 0, -6]},
           "components": [{"type": "Camera", "_isMain": true, "_backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Ghost", "transform": {"position": [0, -1.4, 0], "scale": [0.8, 0.8, 0.8]},
           "components": [{"type": "MeshRenderer", "_mesh": "Cube",
                           "_material": {"shader": "Gizmo", "colors": {"_GizmoColor": [1, 1, 0, 1]},
                                         "floats": {"_GizmoAlpha": 0.5}}}]}
        ]})")));
        Frames(1);
    }
    void TearDown() override {
        // The switch is global, so it is turned off again for the tests that follow.
        Gizmos::SetEnabled(false);
        EngineTest::TearDown();
    }
    // Renders the cameras once without advancing the engine, then reads the picture back.
    static PixelImage Frame() {
        RenderSystem::RenderCameras();
        return Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    }
    // World point to whole pixel, with the fraction cut off. Needs a loaded scene with a main
    // camera.
    static glm::ivec2 Pixel(const glm::vec3& world) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
    // The brightest value of one channel around a point: lines are one pixel wide.
    static int Around(const PixelImage& image, glm::ivec2 at, int channel) {
        // Takes the maximum over a 5 x 5 block, so a line that lands up to two pixels away is
        // still found. The point must lie at least two pixels inside the image.
        int best = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) best = std::max<int>(best, image.At(at.x + dx, at.y + dy)[channel]);
        return best;
    }
};

}  // namespace

TEST_F(GizmoRenderTest, ShapesInTheirColoursUnderTheCurrentMatrixInTwoDrawCalls) {
    Gizmos::SetColor({1, 0, 0, 1});
    Gizmos::DrawCube({-1.2f, 0.6f, 0}, glm::vec3(0.8f));
    Gizmos::SetColor({0, 1, 0, 1});
    // The matrix carries the sphere from the origin to (1.2, 0.6), so with radius 0.7 its right
    // edge comes to x = 1.9.
    Gizmos::SetMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 0.6f, 0)));
    Gizmos::DrawWireSphere({0, 0, 0}, 0.7f);
    // The matrix stays in force for later shapes; without this reset the line and the wire cube
    // would be moved too.
    Gizmos::SetMatrix(glm::mat4(1.0f));
    Gizmos::SetColor({0, 0.4f, 1, 1});
    Gizmos::DrawLine({-2, 1.8f, 0}, {2, 1.8f, 0});
    Gizmos::DrawWireCube({1.2f, -1.4f, 0}, glm::vec3(0.8f));
    Gizmos::SetColor({1, 1, 1, 1});
    for (int i = 0; i < 100; ++i) Gizmos::DrawSphere({-1.2f, -1.4f, 0}, 0.3f);  // many shapes, same two calls

    const PixelImage image = Frame();
    // Filled shapes share one call and lines the other, however many there are. The ghost cube is
    // a MeshRenderer and does not count here.
    EXPECT_EQ(RenderSystem::LastFrameStats().gizmoDrawCalls, 2);
    const auto cube = image.At(Pixel({-1.2f, 0.6f, 0}).x, Pixel({-1.2f, 0.6f, 0}).y);
    EXPECT_GT(cube.r, 200);
    EXPECT_LT(cube.g, 40);
    EXPECT_GT(Around(image, Pixel({1.9f, 0.6f, 0}), 1), 150) << "the sphere's outline, moved by the matrix";
    // The point is 0.3 right and 0.45 up from the centre, a distance of about 0.54: inside the 0.7
    // outline, where a filled sphere would be green.
    EXPECT_LT(Around(image, Pixel({1.5f, 1.05f, 0}), 1), 40) << "a wire sphere is hollow";
    EXPECT_GT(Around(image, Pixel({0, 1.8f, 0}), 2), 150) << "the line";
    // The cube is 0.8 wide around (1.2, -1.4), so its front right edge runs at x = 1.6, z = -0.4;
    // this is the middle of that edge.
    EXPECT_GT(Around(image, Pixel({1.6f, -1.4f, -0.4f}), 2), 150) << "the wire cube's edge";
    const auto sphere = image.At(Pixel({-1.2f, -1.4f, 0}).x, Pixel({-1.2f, -1.4f, 0}).y);
    // A sum, with 765 for pure white, so some shading is allowed.
    EXPECT_GT(sphere.r + sphere.g + sphere.b, 600);
    // The "Gizmo" material: yellow at half strength over black.
    const auto ghost = image.At(Pixel({0, -1.4f, -0.4f}).x, Pixel({0, -1.4f, -0.4f}).y);
    // Half of 255 is 127.5; the tolerance of 12 leaves room for rounding.
    EXPECT_NEAR(ghost.r, 128, 12);
    EXPECT_NEAR(ghost.g, 128, 12);
    EXPECT_LT(ghost.b, 20);
    ASSERT_TRUE(Screenshot::WritePng((std::filesystem::temp_directory_path() / "quellix-gizmos.png").string(), image));

    // The next frame starts empty.
    Frame();
    // Rendering the frame above used up the collected shapes, and nothing was drawn since.
    EXPECT_EQ(RenderSystem::LastFrameStats().gizmoDrawCalls, 0);
    EXPECT_TRUE(Gizmos::Lines().empty());
}

TEST_F(GizmoRenderTest, NothingIsKeptWhileGizmosAreOff) {
    // SetUp turned gizmos on, so the test has to turn them off itself.
    Gizmos::SetEnabled(false);
    Gizmos::DrawLine({0, 0, 0}, {1, 1, 1});
    Gizmos::DrawSphere({0, 0, 0}, 1);
    EXPECT_TRUE(Gizmos::Lines().empty());
    EXPECT_TRUE(Gizmos::Triangles().empty());
    // Rendering must not bring the dropped shapes back either.
    Frame();
    EXPECT_EQ(RenderSystem::LastFrameStats().gizmoDrawCalls, 0);
}
