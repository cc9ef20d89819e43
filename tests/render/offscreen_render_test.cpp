// Renders for real through an offscreen GLES 3 context and reads the pixels back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/assets.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_registry.h"
#include "platform/render/command_list.h"
#include "platform/render/render_system.h"
#include "tests/support/offscreen_fixture.h"

using namespace platform;

namespace {

class OffscreenRenderTest : public test::OffscreenTest<160> {
protected:
    // Draws one picture and reads it back. Sprites are flushed after the cameras so that they land
    // on top of the view. The sprite tests don't call this, because they queue quads and check the
    // batch between these steps.
    static PixelImage Frame() {
        RenderSystem::RenderCameras();
        RenderSystem::FlushSprites();
        return Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    }
};

int Brightness(glm::u8vec4 c) { return c.r + c.g + c.b; }

// Fills the screen with a material in clip space, as a background layer does.
class FullscreenFeature : public RendererFeature {
public:
    struct Pass : RenderPass {
        Pass() : RenderPass("Fullscreen") { SetEvent(RenderPassEvent::BeforeOpaques); }
        void Execute(RenderContext& context, const CameraData& camera) override {
            CommandList& list = CommandListPool::Get(Name());
            // With both matrices set to identity the mesh's coordinates go through unchanged and
            // count as clip space, so the picture fills the screen wherever the camera stands.
            list.SetViewProjectionMatrices(glm::mat4(1.0f), glm::mat4(1.0f));
            list.DrawMesh(RenderPipeline::FullscreenMesh(), glm::mat4(1.0f), material);
            // Puts the camera's matrices back within the same list. Without this, the opaque
            // meshes that follow would be placed with the identity matrices.
            list.SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
            context.ExecuteCommandList(list);
            CommandListPool::Release(list);
        }
        std::shared_ptr<Material> material;
    };
    void Create() override {}
    void AddRenderPasses(PassQueue& renderer, const CameraData&) override { renderer.EnqueuePass(pass); }
    Pass pass;
};

// The camera looks down at 30 degrees on a cube that stands on the floor: centre at y = 0.5, top
// at y = 1, front at z = -0.5. Two tests sample such points, so moving the cube or the sun means
// working them out again.
const char* kLitCubeScene = R"({"objects": [
  {"id": 1, "name": "Camera", "transform": {"position": [0, 2.5, -4], "rotation": [30, 0, 0]},
   "components": [{"type": "Camera", "_isMain": true, "_backgroundColor": [0.1, 0.2, 0.6, 1]}]},
  {"id": 2, "name": "Sun", "transform": {"rotation": [50, 150, 0]},
   "components": [{"type": "DirectionalLight", "_shadowStrength": 1, "_ambientColor": [0.2, 0.2, 0.2]}]},
  {"id": 3, "name": "Floor", "transform": {"scale": [0.4, 1, 0.4]},
   "components": [{"type": "MeshRenderer", "_mesh": "Plane",
                   "_material": {"shader": "Lit", "colors": {"_Color": [0.8, 0.8, 0.8, 1]}, "floats": {"_Smoothness": 0}}}]},
  {"id": 4, "name": "Cube", "transform": {"position": [0, 0.5, 0]},
   "components": [{"type": "MeshRenderer", "_mesh": "Cube",
                   "_material": {"shader": "Lit", "colors": {"_Color": [0.9, 0.1, 0.1, 1]}, "floats": {"_Smoothness": 0}}}]}
]})";

}  // namespace

TEST_F(OffscreenRenderTest, LitCubeSceneShowsClearColourLitCubeAndShadow) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("lit_cube", kLitCubeScene)));
    Frames(1);
    const PixelImage image = Frame();
    ASSERT_EQ(image.width, kSize);
    Camera* camera = Camera::Main();
    // Projects a world point to the pixel that shows it and reads the colour there. The fraction
    // is cut off, so sample points should lie well inside a face and not on an edge.
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Sky: the clear colour, in the top corner above the small floor.
    const glm::u8vec4 sky = image.At(2, kSize - 2);
    // 0.1, 0.2 and 0.6 times 255 give 25.5, 51 and 153; the margin of 2 takes up rounding.
    EXPECT_NEAR(sky.r, 26, 2);
    EXPECT_NEAR(sky.g, 51, 2);
    EXPECT_NEAR(sky.b, 153, 2);
    // The cube is red; its top faces the light, its front only gets ambient light.
    const glm::u8vec4 top = at({0, 1, 0.1f}), front = at({0, 0.5f, -0.5f});
    EXPECT_GT(top.r, 2 * top.g);
    EXPECT_GT(top.r, 2 * top.b);
    EXPECT_GT(top.r, front.r + 60);
    // The floor where the cube's shadow falls is darker than the lit floor beside it.
    const glm::u8vec4 shadowed = at({0.42f, 0, -0.73f}), lit = at({-1.2f, 0, -1.2f});
    // The shadow point follows from the sun: pitch 50 and yaw 150 send the light along about
    // (0.32, -0.77, -0.56). From the middle of the cube's top at y = 1 it reaches the floor after
    // 1 / 0.77 = 1.3 lengths, at x = 0.42 and z = -0.73. The margin of 150 is on the sum of three
    // channels, about 50 in each.
    EXPECT_GT(Brightness(lit), Brightness(shadowed) + 150) << "lit " << Brightness(lit) << " shadow " << Brightness(shadowed);

    const auto path = (std::filesystem::temp_directory_path() / "quellix-lit-cube.png").string();
    ASSERT_TRUE(Screenshot::WritePng(path, image));
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// Material values travel per instance: different colours of one shader and mesh
// still draw together; only another shader (or mesh) adds a call.
TEST_F(OffscreenRenderTest, DrawCallsGrowWithMeshShaderPairsNotObjectsOrMaterials) {
    // Worked through: the shadow pass makes 2 calls, for cube and plane. The colour pass makes 2
    // more while everything is Lit, so 4 for 10 cubes as for 200, and for 1 material as for 3.
    // With 4 materials m1 and m3 are Unlit, which adds the cube + Unlit pair: 5.
    struct Case {
        int cubes;
        int materials;
        bool unlitToo;          // every other material Unlit
        int expectedDrawCalls;  // shadows: cube + plane; colour: each mesh + shader pair
    } cases[] = {{10, 1, false, 4}, {200, 1, false, 4}, {200, 3, false, 4}, {200, 4, true, 5}};
    for (const auto& c : cases) {
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
            {"id": 1, "name": "Camera", "transform": {"position": [0, 8, -14], "rotation": [30, 0, 0]},
             "components": [{"type": "Camera"}]},
            {"id": 2, "name": "Sun", "transform": {"rotation": [50, 30, 0]}, "components": [{"type": "DirectionalLight"}]},
            {"id": 3, "name": "Floor", "components": [{"type": "MeshRenderer", "_mesh": "Plane", "_material": {"shader": "Lit"}}]}]})");
        // Boxes stand in rows of 20, x from -10 to 9, and the integer division i / 20 gives the
        // row, 0 to 9 for 200 cubes. Ids start at 10 to stay clear of the three fixed objects.
        for (int i = 0; i < c.cubes; ++i)
            doc["objects"].push_back({{"id", 10 + i}, {"name", "Box"},
                                      {"transform", {{"position", {i % 20 - 10, 0.5, i / 20}}, {"scale", {0.4, 0.4, 0.4}}}},
                                      {"components", {{{"type", "MeshRenderer"}, {"_mesh", "Cube"},
                                                       {"_material", "m" + std::to_string(i % c.materials) + ".json"}}}}});
        // Called here just for the directory the scene goes into; the real document is written
        // under the same name further down, once the material files exist.
        const auto dir = std::filesystem::path(TempScene("boxes", "{}")).parent_path();
        // Red differs from file to file (0, 0.2, 0.4, 0.6), so these are materials with different
        // content. The stream is a temporary that closes at the end of the statement, so the file
        // is complete before the scene loads it.
        for (int m = 0; m < c.materials; ++m)
            std::ofstream(dir / ("m" + std::to_string(m) + ".json"))
                << nlohmann::json{{"shader", c.unlitToo && m % 2 ? "Unlit" : "Lit"},
                                  {"colors", {{"_Color", {0.2 * m, 0.5, 0.9}}}}}.dump();
        const auto oldRoot = Assets::Root();
        // The boxes name their materials by bare file name, such as m0.json, so the asset root has
        // to be this directory while the scene loads. Drawing does not need it, and the old root
        // is put back before the first frame.
        Assets::SetRoot(dir.string());
        const auto path = TempScene("boxes", doc.dump());
        ASSERT_TRUE(SceneManager::LoadSceneNow(path)) << Log::Entries().back().message;
        Assets::SetRoot(oldRoot);
        Frames(1);
        Frame();
        EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, c.expectedDrawCalls) << c.cubes << " cubes";
        // Each box and the floor count twice, once in the shadow pass and once in the colour pass:
        // 22 for 10 cubes, 402 for 200.
        EXPECT_EQ(RenderSystem::LastFrameStats().instances, 2 * (c.cubes + 1));
        SceneManager::Reset();
    }
}

// One instanced call for three unlit cubes, each still in its own colour; and a
// camera whose picture the next one clears away is not drawn.
TEST_F(OffscreenRenderTest, InstancesKeepTheirOwnMaterialAndAHiddenCameraIsSkipped) {
    // Both cameras stand at the same spot and clear to a colour, so the white picture of the one
    // with _depth -1 is fully covered by the main one. The cubes cast no shadows, which leaves the
    // shadow pass out of the counts.
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("colours", R"({"objects": [
      {"id": 1, "name": "Under", "transform": {"position": [0, 0, -6]},
       "components": [{"type": "Camera", "_depth": -1, "_backgroundColor": [1, 1, 1, 1]}]},
      {"id": 2, "name": "Camera", "transform": {"position": [0, 0, -6]},
       "components": [{"type": "Camera", "_isMain": true, "_backgroundColor": [0, 0, 0, 1]}]},
      {"id": 3, "name": "Red", "transform": {"position": [-1.5, 0, 0]}, "components": [{"type": "MeshRenderer",
        "_mesh": "Cube", "_castShadows": false, "_material": {"shader": "Unlit", "colors": {"_Color": [1, 0, 0, 1]}}}]},
      {"id": 4, "name": "Green", "transform": {"position": [0, 0, 0]}, "components": [{"type": "MeshRenderer",
        "_mesh": "Cube", "_castShadows": false, "_material": {"shader": "Unlit", "colors": {"_Color": [0, 1, 0, 1]}}}]},
      {"id": 5, "name": "Blue", "transform": {"position": [1.5, 0, 0]}, "components": [{"type": "MeshRenderer",
        "_mesh": "Cube", "_castShadows": false, "_material": {"shader": "Unlit", "colors": {"_Color": [0, 0, 1, 1]}}}]}
    ]})")));
    Frames(1);
    const PixelImage image = Frame();
    auto at = [&](glm::vec3 world) {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint(world);
        return image.At(int(p.x), int(p.y));
    };
    EXPECT_EQ(at({-1.5f, 0, 0}), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(at({0, 0, 0}), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(at({1.5f, 0, 0}), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(image.At(2, 2), glm::u8vec4(0, 0, 0, 255)) << "the main camera's clear colour";
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 1) << "one call, and nothing for the hidden camera";
    EXPECT_EQ(RenderSystem::LastFrameStats().instances, 3);
}

TEST_F(OffscreenRenderTest, SpriteBatchDrawsUprightAndBlendsOverTheView) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("sprites", R"({"objects": [{"id": 1, "name": "Camera",
        "components": [{"type": "Camera", "_backgroundColor": [0, 0, 0, 1]}]}]})")));
    Frames(1);
    SpriteBatch& batch = RenderSystem::Sprites();
    // 2 x 2 texture, top row red and green, bottom row blue and white.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Nearest keeps texels unblended: on a 64 x 64 quad each covers 32 x 32 pixels, so samples at
    // 16 and 48 hit texel centres and can be compared exactly.
    const TextureHandle texture = batch.CreateTexture(2, 2, pixels, TextureFilter::Nearest);
    RenderSystem::RenderCameras();
    batch.Draw(texture, {0, 0, 64, 64});
    batch.Draw(batch.White(), {100, 100, 40, 40}, {}, {1, 1, 1, 0.5f});
    batch.Draw(batch.White(), {100, 10, 10, 10}, {}, {0, 1, 0, 1});
    batch.Draw(texture, {140, 10, 10, 10});
    // One atlas page per filter, and white joins any page: a texture of the
    // other filter is the only break.
    const TextureHandle smooth = batch.CreateTexture(2, 2, pixels);
    batch.Draw(smooth, {60, 100, 10, 10});
    batch.Draw(batch.White(), {80, 100, 10, 10}, {}, {0, 0, 1, 1});
    // The first four quads form one batch: nearest texture, white, white, nearest texture. The
    // smooth texture starts the second, and the white quad after it joins that one. The count is
    // taken before the flush, while the quads are still queued; afterwards LastDrawCalls reports
    // the same number.
    EXPECT_EQ(batch.BatchCount(), 2);
    RenderSystem::FlushSprites();
    EXPECT_EQ(batch.LastDrawCalls(), 2);
    const PixelImage image = Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    EXPECT_EQ(image.At(16, 48), glm::u8vec4(255, 0, 0, 255));   // top-left: the first pixel
    EXPECT_EQ(image.At(48, 48), glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(image.At(16, 16), glm::u8vec4(0, 0, 255, 255));   // bottom-left
    EXPECT_NEAR(image.At(120, 120).r, 128, 2);                  // half white over black
    EXPECT_EQ(image.At(105, 15), glm::u8vec4(0, 255, 0, 255));   // white blocks tint exactly
    EXPECT_EQ(image.At(85, 105), glm::u8vec4(0, 0, 255, 255));
    // Image rows start at the top: the bottom-left quad is in the last rows.
    EXPECT_EQ(image.rgba[(static_cast<size_t>(kSize - 1) * kSize) * 4 + 2], 255);
    batch.DestroyTexture(texture);
    batch.DestroyTexture(smooth);
    EXPECT_FALSE(batch.IsValid(texture));
}

TEST_F(OffscreenRenderTest, AlphaTexturesDrawWhiteWithTheirAlphaInTheRunOfColourImages) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("alpha sprites", R"({"objects": [{"id": 1, "name": "Camera",
        "components": [{"type": "Camera", "_backgroundColor": [0, 0, 0, 1]}]}]})")));
    Frames(1);
    SpriteBatch& batch = RenderSystem::Sprites();
    // One byte per texel, top row first: full and half coverage, then none and full.
    const uint8_t coverage[] = {255, 128, 0, 255};  // 2 x 2
    const uint8_t red[] = {255, 0, 0, 255};
    const TextureHandle glyphs = batch.CreateTexture(2, 2, coverage, TextureFilter::Nearest, TextureFormat::Alpha);
    // This image takes the default filter while the glyphs ask for Nearest, and still both are
    // expected in a single batch. So an alpha texture doesn't break a run of colour images the way
    // a second colour filter does in the test above.
    const TextureHandle image = batch.CreateTexture(1, 1, red);
    RenderSystem::RenderCameras();
    // Text and images take turns, as on a panel: one draw call, glyphs from the alpha page.
    batch.Draw(glyphs, {0, 0, 64, 64}, {}, {0, 1, 0, 1});
    batch.Draw(image, {80, 0, 20, 20});
    batch.Draw(glyphs, {80, 80, 64, 64});
    batch.Draw(batch.White(), {120, 20, 10, 10}, {}, {0, 0, 1, 1});
    EXPECT_EQ(batch.BatchCount(), 1);
    RenderSystem::FlushSprites();
    EXPECT_EQ(batch.LastDrawCalls(), 1);
    const PixelImage frame = Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    EXPECT_EQ(frame.At(16, 48), glm::u8vec4(0, 255, 0, 255));  // full coverage, tinted
    EXPECT_NEAR(frame.At(48, 48).g, 128, 2);                    // half coverage over black
    EXPECT_EQ(frame.At(16, 16), glm::u8vec4(0, 0, 0, 255));     // none
    EXPECT_EQ(frame.At(96, 112), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(frame.At(90, 10), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(frame.At(125, 25), glm::u8vec4(0, 0, 255, 255));
    batch.DestroyTexture(glyphs);
    batch.DestroyTexture(image);
}

TEST_F(OffscreenRenderTest, WhiteBeforeAnOversizedTextureStaysWhite) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("own page", R"({"objects": [{"id": 1, "name": "Camera",
        "components": [{"type": "Camera", "_backgroundColor": [0, 0, 0, 1]}]}]})")));
    Frames(1);
    SpriteBatch& batch = RenderSystem::Sprites();
    // Wider than a shared page: a page of its own, which has no white block.
    const std::vector<uint8_t> red = [] {
        std::vector<uint8_t> p(size_t(2100) * 2 * 4, 0);
        for (size_t i = 0; i < p.size(); i += 4) p[i] = p[i + 3] = 255;
        return p;
    }();
    const TextureHandle wide = batch.CreateTexture(2100, 2, red.data());
    RenderSystem::RenderCameras();
    // Order matters here: the white quad is queued first, and the wide texture then brings in a
    // page without a white block. If the pending white quad were read from that page, red times
    // the blue tint would come out black and the first check below would fail.
    batch.Draw(batch.White(), {10, 10, 20, 20}, {}, {0, 0, 1, 1});
    batch.Draw(wide, {50, 10, 40, 20});
    RenderSystem::FlushSprites();
    const PixelImage frame = Screenshot::ReadFramebuffer(RenderSystem::ScreenSize());
    EXPECT_EQ(frame.At(20, 20), glm::u8vec4(0, 0, 255, 255));
    EXPECT_EQ(frame.At(70, 20), glm::u8vec4(255, 0, 0, 255));
    batch.DestroyTexture(wide);
}

TEST_F(OffscreenRenderTest, ACustomPassDrawsInClipSpaceAndLaterGeometryUsesTheCamera) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(TempScene("gradient", kLitCubeScene)));
    Frames(1);
    auto feature = std::make_unique<FullscreenFeature>();
    auto gradient = std::make_shared<Material>("Gradient");
    gradient->SetColor("_TopColor", {0, 1, 0, 1});
    gradient->SetColor("_BottomColor", {1, 0, 1, 1});
    feature->pass.material = gradient;
    RenderSystem::Pipeline().AddFeature(std::move(feature));
    const PixelImage image = Frame();
    RenderSystem::Pipeline().RemoveFeatures();
    const glm::u8vec4 top = image.At(2, kSize - 1), cube = [&] {
        const glm::vec3 p = Camera::Main()->WorldToScreenPoint({0, 1, 0.1f});
        return image.At(int(p.x), int(p.y));
    }();
    EXPECT_GT(top.g, 240);  // the gradient replaced the clear colour
    EXPECT_LT(top.r, 15);
    // The point is found with the camera's projection, so red turns up there only if the cube was
    // drawn with the same matrices, and on top of the gradient.
    EXPECT_GT(cube.r, 2 * cube.g);  // the cube still draws over it, with the camera's matrices
    EXPECT_EQ(RenderSystem::LastFrameStats().drawCalls, 5);  // 2 shadow + gradient + 2 pairs
}
