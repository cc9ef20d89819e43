/*
 * Tests the order in which the render pipeline runs its built-in stages and custom passes. A
 * RecordingContext stands in for the graphics device: RenderCamera sends its stages and command
 * lists there, and the tests read them back as text lines or draws. Passes come in directly as an
 * argument or through features, which ApplySettings builds from JSON with a registered factory.
 * Command lists are borrowed from a shared pool and must be given back.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/render/command_list.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/recording_context.h"
#include "platform/render/render_pipeline.h"

using namespace platform;

namespace {

// Draws the full-screen quad in clip space, then gives the camera its matrices back.
class ClipSpacePass : public RenderPass {
public:
    ClipSpacePass(std::string name, std::shared_ptr<Material> material) : RenderPass(std::move(name)),
                                                                            _material(std::move(material)) {}
    void Execute(RenderContext& context, const CameraData& camera) override {
        // Returns before a list is taken from the pool, so there is none to give back.
        if (!_material) return;
        CommandList& list = CommandListPool::Get(_name);
        list.SetViewProjectionMatrices(glm::mat4(1.0f), glm::mat4(1.0f));
        // The 0 and -1 are the submesh and the shader pass, which show up in the recorded line as
        // "sub 0 pass -1".
        list.DrawMesh(RenderPipeline::FullscreenMesh(), glm::mat4(1.0f), _material, 0, -1);
        list.SetViewProjectionMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
        context.ExecuteCommandList(list);
        // Only after the execution, since releasing empties the list for the next user.
        CommandListPool::Release(list);
    }
    std::shared_ptr<Material> _material;
};

// Notes its call points, optionally throwing from Execute.
class NotingPass : public RenderPass {
public:
    // Keeps a reference to `notes`, so several passes can write into one list in call order; the
    // vector must outlive them.
    NotingPass(std::string name, std::vector<std::string>& notes, bool throws = false)
        : RenderPass(std::move(name)), _notes(notes), _throws(throws) {}
    void Configure(const CameraData&) override { _notes.push_back(_name + " configure"); }
    void Execute(RenderContext&, const CameraData&) override {
        _notes.push_back(_name + " execute");
        // Throws after the note is written, so the failed call still appears in the list.
        if (_throws) throw std::runtime_error("pass failed");
    }
    void FrameCleanup() override { _notes.push_back(_name + " cleanup"); }
    std::vector<std::string>& _notes;
    bool _throws;
};

// A feature whose pass copies the event from its settings when created.
class TestFeature : public RendererFeature {
public:
    // Builds a new pass each time it is called and reads `_settingsEvent` only here. A later
    // change of the setting has no effect until Create runs again.
    void Create() override {
        _pass = std::make_unique<ClipSpacePass>("TestPass", std::make_shared<Material>("Gradient"));
        _pass->SetEvent(_settingsEvent);
        ++creates;
    }
    // Needs Create to have run, because the pass does not exist before. The queue gets a reference
    // to the pass the feature owns.
    void AddRenderPasses(PassQueue& renderer, const CameraData&) override { renderer.EnqueuePass(*_pass); }
    RenderPassEvent _settingsEvent = RenderPassEvent::BeforeOpaques;
    std::unique_ptr<ClipSpacePass> _pass;
    // Shows how often the pipeline called Create.
    int creates = 0;
};

// The camera stands away from the origin, so its view matrix is not the identity and a missing
// restore after a clip space pass can be seen.
CameraData TestCamera() {
    CameraData camera;
    camera.name = "Main";
    camera.view.position = {0, 2, -5};
    return camera;
}

class RenderPipelineTest : public ::testing::Test {
protected:
    // The log is shared, so it is emptied before each test; otherwise Log::Contains could find a
    // message from an earlier one.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::Clear();
        // The factory only reads the settings and leaves Create to the pipeline. On bad settings
        // it returns null and puts the reason in `error`.
        RendererFeatureRegistry::Register("TestFeature", [](const nlohmann::json& settings, std::string& error)
                                                             -> std::unique_ptr<RendererFeature> {
            auto feature = std::make_unique<TestFeature>();
            // A missing field means BeforeOpaques; only a name that cannot be parsed is an error.
            const auto event = ParseRenderPassEvent(settings.value("_renderPassEvent", "BeforeOpaques"));
            if (!event) {
                error = "bad _renderPassEvent";
                return nullptr;
            }
            feature->_settingsEvent = *event;
            return feature;
        });
    }
};

}  // namespace

TEST_F(RenderPipelineTest, RecordingShowsAPassCommandsInOrderAroundTheBuiltInSteps) {
    RenderPipeline pipeline;
    auto material = std::make_shared<Material>("Gradient");
    ClipSpacePass pass("CustomBackgroundPass", material);
    pass.SetEvent(RenderPassEvent::BeforeOpaques);
    RecordingContext context;
    const CameraData camera = TestCamera();
    // The pass is handed over for this one call, with no feature involved.
    pipeline.RenderCamera(context, camera, {&pass});

    const std::vector<std::string> expected = {
        "begin Main",
        "stage Clear",
        "stage Shadows",
        "CustomBackgroundPass: SetViewProjection",
        "CustomBackgroundPass: DrawMesh FullscreenQuad Gradient sub 0 pass -1",
        "CustomBackgroundPass: SetViewProjection",
        "stage Opaques",
        "stage Transparents",
        "end Main",
    };
    // Comparing the whole list also catches extra or missing steps, not just a wrong order.
    EXPECT_EQ(context.Describe(), expected);
    const auto draws = context.Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The recorded draw carries the matrices in force at that moment, so it shows that the quad
    // really was drawn in clip space.
    EXPECT_EQ(draws[0].view, glm::mat4(1.0f));
    EXPECT_EQ(draws[0].projection, glm::mat4(1.0f));
    // Compares pointers: the command holds the same material object, not a copy.
    EXPECT_EQ(std::get<DrawMeshCommand>(draws[0].command).material, material);
    // What is drawn after the pass sees the camera's matrices again.
    EXPECT_EQ(context.CurrentView(), camera.WorldToCameraMatrix());
    EXPECT_EQ(context.CurrentProjection(), camera.ProjectionMatrix());
    // Every list taken during the frame was given back.
    EXPECT_EQ(CommandListPool::InUse(), 0);
}

TEST_F(RenderPipelineTest, PassesRunAtTheirEvents) {
    // Pairs an event with the line that must come right before the pass. Some events share that
    // line, as AfterOpaques and BeforeTransparents do: no built-in stage runs between them.
    struct Case {
        RenderPassEvent event;
        const char* after;  // the line just before the pass's first command
    } cases[] = {
        {RenderPassEvent::BeforeRendering, "stage Clear"},
        {RenderPassEvent::BeforeOpaques, "stage Shadows"},
        {RenderPassEvent::AfterOpaques, "stage Opaques"},
        {RenderPassEvent::BeforeTransparents, "stage Opaques"},
        {RenderPassEvent::AfterTransparents, "stage Transparents"},
        {RenderPassEvent::AfterRendering, "stage Transparents"},
    };
    for (const auto& c : cases) {
        RenderPipeline pipeline;
        ClipSpacePass pass("P", std::make_shared<Material>("Unlit"));
        pass.SetEvent(c.event);
        RecordingContext context;
        pipeline.RenderCamera(context, TestCamera(), {&pass});
        const auto lines = context.Describe();
        const auto at = std::find(lines.begin(), lines.end(), "P: SetViewProjection");
        // Has to stop the test on failure, since `at` is read next. Stepping back one line is
        // possible because the record opens with the "begin" line.
        ASSERT_NE(at, lines.end());
        EXPECT_EQ(*(at - 1), c.after) << RenderPassEventName(c.event);
    }
}

TEST_F(RenderPipelineTest, PassLifeCycleAndAFailingPassDoesNotStopTheFrame) {
    std::vector<std::string> notes;
    NotingPass late("late", notes), failing("failing", notes, true);
    late.SetEvent(RenderPassEvent::AfterRendering);
    failing.SetEvent(RenderPassEvent::BeforeRendering);
    RenderPipeline pipeline;
    RecordingContext context;
    // The late pass is given first on purpose: the order has to come from the events, not from the
    // list.
    pipeline.RenderCamera(context, TestCamera(), {&late, &failing});
    // The calls go phase by phase: all passes are configured, then all executed, then all cleaned
    // up. The failing pass still gets its cleanup, and the pass after it still executes.
    const std::vector<std::string> expected = {"failing configure", "late configure", "failing execute",
                                               "late execute", "failing cleanup", "late cleanup"};
    EXPECT_EQ(notes, expected);
    EXPECT_TRUE(Log::Contains("pass failed"));
    // The camera frame is closed properly in spite of the exception.
    EXPECT_EQ(context.Describe().back(), "end Main");
}

TEST_F(RenderPipelineTest, FeaturesComeFromSettingsAndCopySettingsOnlyWhenCreated) {
    RenderPipeline pipeline;
    ASSERT_TRUE(pipeline.ApplySettings(nlohmann::json::parse(R"({
        "features": [{"type": "TestFeature", "name": "Background", "settings": {"_renderPassEvent": "AfterOpaques"}}],
        "shadows": {"resolution": 1024}})"), "renderer.json"));
    ASSERT_EQ(pipeline.Features().size(), 1u);
    auto* feature = static_cast<TestFeature*>(pipeline.FindFeature("Background"));
    ASSERT_NE(feature, nullptr);
    // Applying the settings calls Create exactly once.
    EXPECT_EQ(feature->creates, 1);
    EXPECT_EQ(feature->_pass->Event(), RenderPassEvent::AfterOpaques);
    EXPECT_EQ(pipeline.Shadows().resolution, 1024);

    feature->_settingsEvent = RenderPassEvent::BeforeRendering;
    RecordingContext context;
    pipeline.RenderCamera(context, TestCamera());
    // The frame above did not call Create again, so the pass still has the event it was built
    // with.
    EXPECT_EQ(feature->_pass->Event(), RenderPassEvent::AfterOpaques);  // not yet
    pipeline.RecreateFeatures();
    // The same feature object is kept and only its pass is rebuilt, so the `feature` pointer can
    // still be used here.
    EXPECT_EQ(feature->_pass->Event(), RenderPassEvent::BeforeRendering);

    // The feature's pass runs for every camera frame; an inactive feature adds nothing.
    EXPECT_EQ(context.Draws().size(), 1u);
    feature->SetActive(false);
    // Drops the draw recorded in the first frame, which would otherwise hide the result of the
    // second.
    context.Clear();
    pipeline.RenderCamera(context, TestCamera());
    EXPECT_TRUE(context.Draws().empty());
}

TEST_F(RenderPipelineTest, BadSettingsChangeNothingAndNameTheFault) {
    RenderPipeline pipeline;
    // Starts from a valid state with one feature, so a refused change has something to leave
    // untouched.
    ASSERT_TRUE(pipeline.ApplySettings(nlohmann::json::parse(R"({"features": [{"type": "TestFeature"}]})"), "r.json"));
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"features": [{"type": "NoSuchFeature"}]})", "features[0] (NoSuchFeature): unknown renderer feature type"},
        {R"({"features": [{"type": "TestFeature", "settings": {"_renderPassEvent": "Soon"}}]})", "bad _renderPassEvent"},
        {R"({"features": [{"name": "x"}]})", "features[0] needs a \"type\" string"},
        {R"({"shadows": {"resolution": 3}})", "shadows.resolution must be 16..8192"},
        {R"({"shadows": {"softnes": 1}})", "shadows field 'softnes'"},
    };
    for (const auto& c : cases) {
        // Removes the messages of the previous case, so each check sees only its own.
        Log::Clear();
        EXPECT_FALSE(pipeline.ApplySettings(nlohmann::json::parse(c.json), "r.json")) << c.json;
        EXPECT_TRUE(Log::Contains(c.message)) << c.json;
        EXPECT_TRUE(Log::Contains("r.json")) << c.json;
        // The feature from the valid settings is still there: nothing is replaced unless the whole
        // document is accepted.
        EXPECT_EQ(pipeline.Features().size(), 1u);
        // The valid settings gave no resolution, so 2048 is the default; the refused value 3 must
        // not get through.
        EXPECT_EQ(pipeline.Shadows().resolution, 2048);
    }
}

TEST(CommandListPool, ReusesReleasedListsEmpty) {
    CommandList& first = CommandListPool::Get("A");
    // Puts a command in, so that the check for an empty list further down proves something.
    first.DrawMesh(Mesh::Builtin("Cube"), glm::mat4(1.0f), std::make_shared<Material>());
    EXPECT_EQ(CommandListPool::InUse(), 1);
    CommandListPool::Release(first);
    CommandList& second = CommandListPool::Get("B");
    // The same object comes back under a new name and without its old commands, so a reference
    // kept after Release would see another user's list.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.Name(), "B");
    EXPECT_TRUE(second.Commands().empty());
    CommandListPool::Release(second);
    // The count is back at zero, so this test leaves no list behind for others that check it.
    EXPECT_EQ(CommandListPool::InUse(), 0);
}
