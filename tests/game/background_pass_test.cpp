/*
 * Renders one camera through a pipeline with a background feature into a recording context, which
 * keeps stages and draws as data to compare. Settings travel as JSON through ApplySettings, which
 * creates the feature; its pass takes the material and event at creation and puts a full-screen
 * quad at that point of the frame. The tests check the order of commands, the matrices seen by the
 * quad and by the stages, and how bad settings are refused. The last one reads the game's own
 * settings file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/background/background_registry.h"
#include "game/background/background_render_feature.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/render/command_list.h"
#include "platform/render/recording_context.h"
#include "platform/render/render_pipeline.h"

using namespace platform;

namespace {

const char* kSky = R"({"shader": "Gradient", "colors": {"_TopColor": [0.3, 0.5, 0.9, 1], "_BottomColor": [0.9, 0.8, 0.7, 1]}})";

// Moved and tilted, so its view matrix is not the identity. With an identity camera, a pass that
// failed to restore the view would go unnoticed.
CameraData MainCamera() {
    CameraData camera;
    camera.name = "Main";
    camera.isMain = true;
    camera.view.position = {1.0f, 4.0f, -9.0f};
    camera.view.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    return camera;
}

// The text is spliced in as it stands, so it must be valid JSON by itself but may be any value,
// such as the array in the refusal test.
nlohmann::json Settings(const std::string& featureSettings) {
    return nlohmann::json::parse(R"({"features": [{"type": "BackgroundRenderFeature", "name": "Background", "settings": )" +
                                 featureSettings + "}]}");
}

class BackgroundPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pipeline creates features by type name, so the type must be registered before
        // settings are applied.
        RegisterBackground();
        Log::SetEchoToStderr(false);
        Log::Clear();
    }
    RecordingContext Render() {
        RecordingContext context;
        _pipeline.RenderCamera(context, MainCamera());
        return context;
    }
    BackgroundRenderFeature* Feature() {
        // Gives null when there is no such feature or it has another type. Ask again after
        // features are recreated and don't keep the pointer.
        return dynamic_cast<BackgroundRenderFeature*>(_pipeline.FindFeature("Background"));
    }
    RenderPipeline _pipeline;
};

}  // namespace

TEST_F(BackgroundPassTest, RecordsTheQuadInClipSpaceThenRestoresTheCamera) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> expected;
    };
    // The first SetViewProjection sets identity matrices for the quad, the second puts the
    // camera's back. BeforeOpaques places the three commands between Shadows and Opaques,
    // AfterRendering between Transparents and the end. Without a material not even the matrix
    // changes are recorded.
    const std::vector<Case> cases = {
        {"BeforeOpaques with the sky",
         std::string(R"({"_renderPassEvent": "BeforeOpaques", "_material": )") + kSky + "}",
         {"begin Main", "stage Clear", "stage Shadows", "CustomBackgroundPass: SetViewProjection",
          "CustomBackgroundPass: DrawMesh FullscreenQuad Gradient sub 0 pass -1",
          "CustomBackgroundPass: SetViewProjection", "stage Opaques", "stage Transparents", "end Main"}},
        {"no material", R"({"_renderPassEvent": "BeforeOpaques", "_material": null})",
         {"begin Main", "stage Clear", "stage Shadows", "stage Opaques", "stage Transparents", "end Main"}},
        {"AfterRendering", std::string(R"({"_renderPassEvent": "AfterRendering", "_material": )") + kSky + "}",
         {"begin Main", "stage Clear", "stage Shadows", "stage Opaques", "stage Transparents",
          "CustomBackgroundPass: SetViewProjection",
          "CustomBackgroundPass: DrawMesh FullscreenQuad Gradient sub 0 pass -1",
          "CustomBackgroundPass: SetViewProjection", "end Main"}},
    };
    const CameraData camera = MainCamera();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one pipeline, so applying settings must replace the earlier feature; one
        // left over would add commands to the list.
        ASSERT_TRUE(_pipeline.ApplySettings(Settings(c.settings), "test"));
        RecordingContext context = Render();
        EXPECT_EQ(context.Describe(), c.expected);
        // Whatever is drawn after the pass sees the camera's own matrices.
        for (const auto& e : context.Entries()) {
            if (e.kind != RecordedEntry::Kind::Stage) continue;
            EXPECT_EQ(e.view, camera.WorldToCameraMatrix()) << RenderStageName(e.stage);
            EXPECT_EQ(e.projection, camera.ProjectionMatrix()) << RenderStageName(e.stage);
        }
        for (const auto& draw : context.Draws()) {
            // With view, projection and model matrix all identity, the quad's vertices serve as
            // clip coordinates and the camera's pose cannot move it.
            EXPECT_EQ(draw.view, glm::mat4(1.0f));
            EXPECT_EQ(draw.projection, glm::mat4(1.0f));
            EXPECT_EQ(std::get<DrawMeshCommand>(draw.command).matrix, glm::mat4(1.0f));
        }
        EXPECT_EQ(CommandListPool::InUse(), 0) << "the list goes back to the pool";
    }
}

TEST_F(BackgroundPassTest, ChangedSettingsShowOnlyOnceTheFeatureIsCreatedAgain) {
    ASSERT_TRUE(_pipeline.ApplySettings(Settings(std::string(R"({"_material": )") + kSky + "}"), "test"));
    ASSERT_NE(Feature(), nullptr);
    // Edits the feature's settings directly, without applying anything, so the existing pass is
    // not made again.
    Feature()->_settings._material = nullptr;
    Feature()->_settings._renderPassEvent = RenderPassEvent::AfterRendering;
    EXPECT_EQ(Render().Draws().size(), 1u) << "the pass still holds the material it was made with";
    // The JSON names no event, so this also shows that BeforeOpaques is the default.
    EXPECT_EQ(Feature()->Pass()->Event(), RenderPassEvent::BeforeOpaques);

    // Makes the pass again from the edited settings. The null material then draws nothing, though
    // the pass still exists and reports its new event.
    _pipeline.RecreateFeatures();
    EXPECT_TRUE(Render().Draws().empty());
    EXPECT_EQ(Feature()->Pass()->Event(), RenderPassEvent::AfterRendering);
}

TEST_F(BackgroundPassTest, BadSettingsAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* settings;
        const char* mentions;
    };
    // In order: an unknown key, an unknown event name, a material of the wrong type, a bad color
    // inside a material, and settings that are no object. The message must name the innermost
    // field at fault, as _TopColor shows.
    const Case cases[] = {
        {R"({"_renderPasEvent": "BeforeOpaques"})", "_renderPasEvent"},
        {R"({"_renderPassEvent": "Sometime"})", "_renderPassEvent"},
        {R"({"_material": 5})", "_material"},
        {R"({"_material": {"shader": "Gradient", "colors": {"_TopColor": "blue"}}})", "_TopColor"},
        {R"([1, 2])", "settings must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Cleared for each row, or the feature's name logged by an earlier row would satisfy the
        // check below.
        Log::Clear();
        EXPECT_FALSE(_pipeline.ApplySettings(Settings(c.settings), "renderer.json"));
        EXPECT_TRUE(Log::Contains(c.mentions)) << (Log::Entries().empty() ? "" : Log::Entries().back().message);
        EXPECT_TRUE(Log::Contains("BackgroundRenderFeature"));
    }
}

TEST_F(BackgroundPassTest, TheGameSettingsGiveTheSkyGradient) {
    std::string error;
    const auto settings = Assets::ReadJson(QUELLIX_SOURCE_DIR "/assets/settings/renderer.json", &error);
    ASSERT_TRUE(settings) << error;
    // The loop skips other features, so without this count a file with no background at all would
    // pass.
    int found = 0;
    for (const auto& entry : (*settings)["features"]) {
        if (entry.value("type", "") != BackgroundRenderFeature::kTypeName) continue;
        ++found;
        auto feature = RendererFeatureRegistry::Create(entry["type"], entry["settings"], error);
        ASSERT_TRUE(feature) << error;
        auto& background = dynamic_cast<BackgroundRenderFeature&>(*feature);
        ASSERT_TRUE(background._settings._material);
        EXPECT_EQ(background._settings._material->ShaderName(), "Gradient");
        // Equal colors would give a flat fill and no gradient.
        EXPECT_NE(background._settings._material->GetColor("_TopColor"),
                  background._settings._material->GetColor("_BottomColor"));
        // Compares the events as numbers, which relies on the enum being declared in the order of
        // the frame.
        EXPECT_LT(static_cast<int>(background._settings._renderPassEvent), static_cast<int>(RenderPassEvent::AfterOpaques))
            << "the sky goes behind the level";
    }
    EXPECT_EQ(found, 1);
}
