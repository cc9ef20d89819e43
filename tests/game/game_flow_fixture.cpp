/*
 * Builds a small headless world for each test and takes it down again: SetUp installs the frame
 * hooks, fills a temporary asset root and starts the services, and TearDown stops them and
 * restores the old root. Input goes through the g_feeds queue: Tap and Feed add closures to it,
 * Press goes through Tap, and a hook runs them in the next frame's input stage. Press and the
 * script resolver look up rectangles by name, which rely on the layout hook, so let a frame run
 * after loading a scene. Events and Analytics filter the stream whose capture SetUp turns on.
 */
#include "tests/game/game_flow_fixture.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "game/boot/transition_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_script.h"
#include "platform/physics/physics_registry.h"
#include "platform/render/render_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui_registry.h"
#include "game/level_flow/level_controller.h"
#include "game/settings/screen_shake_settings.h"
#include "game/settings/vibration_settings.h"
#include "platform/app/frame_hooks.h"
#include "platform/core/assets.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/physics_system.h"
#include "platform/services/device.h"
#include "platform/services/services_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "toolkit/core/data_asset.h"

namespace fs = std::filesystem;
using namespace platform;

namespace test {

namespace {
constexpr float kScreenWidth = 540, kScreenHeight = 960;
// The position is the build index, used both in build.json and in SetBuildList; LoadGame relies on
// "game" being 1.
constexpr const char* kBuildList[] = {"boot", "game", "level_0", "level_1", "level_2"};
// Input fed in the next frame, after the input frame has begun (as the back ends do).
std::vector<std::function<void()>> g_feeds;

void InstallHooks() {
    FrameHooks::Clear();
    FrameHooks::Add(FrameStage::Input, [] { InputSystem::BeginFrame(); }, InputSystem::kHookOrder);
    FrameHooks::Add(FrameStage::Input, [] {
        // Takes the whole queue before running it, so a feed that queues another one adds it for
        // the next frame instead of growing the vector being looped over.
        auto feeds = std::move(g_feeds);
        g_feeds.clear();
        for (auto& feed : feeds) feed();
    }, InputSystem::kHookOrder + 1);
    FrameHooks::Add(FrameStage::Input, [] { UiSystem::ProcessInput(); });
    FrameHooks::Add(FrameStage::PhysicsStep, [] { PhysicsSystem::Step(); });
    FrameHooks::Add(FrameStage::Tweens, [] { TweenSystem::Advance(); });
    FrameHooks::Add(FrameStage::Services, [] { ServicesSystem::Update(Time::UnscaledDelta()); });
    // Layout only: hit tests and scripted presses need rectangles, nothing is drawn.
    FrameHooks::Add(FrameStage::RenderOverlay, [] { UiSystem::UpdateLayout(); });
}

// Component types only: the units' start-up and frame hooks are installed per
// test above, and their once-per-process registrations stay for the suites
// that test them.
void RegisterComponents() {
    ComponentRegistry::Register<Transform>("Transform");
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudio();
    RegisterUiComponents();
}

// Needs a fresh root: linking or copying onto an existing entry throws. The fixture folder must be
// flat, as copy_file fails on a subfolder.
void BuildAssetRoot(const fs::path& root) {
    const fs::path source = fs::path(QUELLIX_SOURCE_DIR);
    fs::create_directories(root / "assets" / "scenes" / "flow");
    for (const char* shared : {"settings", "sounds", "textures", "localization"})
        if (fs::exists(source / "assets" / shared)) fs::create_directory_symlink(source / "assets" / shared, root / "assets" / shared);
    for (auto& entry : fs::directory_iterator(source / "tests" / "fixtures" / "game"))
        fs::copy_file(entry.path(), root / "assets" / "scenes" / "flow" / entry.path().filename());
    // For `quellix play` started in this folder.
    nlohmann::json build = {{"scenes", nlohmann::json::array()}};
    for (const char* name : kBuildList) build["scenes"].push_back(std::string("assets/scenes/flow/") + name + ".json");
    // The unnamed stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(root / "assets" / "build.json") << build.dump(2);
}
}  // namespace

void GameFlowTest::SetUp() {
    EngineTest::SetUp();
    static std::once_flag registered;
    // Component types are registered once for the whole process, while the hooks are cleared and
    // installed again for each test.
    std::call_once(registered, RegisterComponents);
    InstallHooks();
    InputScript::SetObjectResolver([](std::string_view name, ScreenRect* rect) {
        UiRect r;
        if (!UiSystem::FindScreenRect(name, r)) return false;
        // A null `rect` asks only whether the element is found.
        if (rect) *rect = {r.min, r.max};
        return true;
    });
    // Must be read before SetRoot below, as TearDown puts it back.
    _oldRoot = Assets::Root();
    BuildAssetRoot(_root.Path());
    Assets::SetRoot(_root.Path());
    std::vector<std::string> build;
    for (const char* name : kBuildList) build.push_back(ScenePath(name));
    SceneManager::SetBuildList(build);
    Orvane::Core::DataAssets::Clear();
    InputSystem::Reset();
    g_feeds.clear();
    UiSystem::Reset();
    UiSystem::SetScreenSizeOverride({kScreenWidth, kScreenHeight});
    Device::SetScreenSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    // Reports success without opening anything.
    Device::SetUrlOpener([](const std::string&) { return true; });
    TweenSystem::Clear();
    // These flags are static, so a value left by an earlier test would otherwise carry over.
    VibrationSettings::ENABLED = true;
    ScreenShakeSettings::ENABLED = true;
    StartServices();
    EventStream::SetClock([] { return Time::RealTime(); }, [] { return static_cast<long long>(Time::FrameCount()); });
    EventStream::SetCapture(true);
}

void GameFlowTest::TearDown() {
    SceneManager::Reset();
    RoutineScheduler::Reset();
    TweenSystem::Clear();
    PhysicsSystem::Reset();
    ServicesSystem::Stop();
    Device::SetUrlOpener({});
    UiSystem::SetScreenSizeOverride({0, 0});
    FrameHooks::Clear();
    Assets::SetRoot(_oldRoot);
    EngineTest::TearDown();
}

void GameFlowTest::StartServices(const std::string& dataDir) {
    ServicesOptions options;
    options.inMemory = dataDir.empty();
    options.dataDir = dataDir;
    ServicesSystem::Start(options);
}

// A failed ASSERT returns from this method only; the calling test goes on unless it checks for a
// fatal failure itself.
void GameFlowTest::LoadGame() { ASSERT_NE(SceneManager::LoadSceneNow(ScenePath("game"), 1), nullptr); }

bool GameFlowTest::RunUntilPlaying(int maxFrames) {
    // Instance is tested first because it may still be null while frames run.
    return RunUntil([] { return LevelController::Instance && LevelController::Instance->_currentLevelCoroutine; },
                    maxFrames);
}

// Runs two frames, so press and release fall in separate input stages. The closures copy their
// values because they run later, inside Frames. For example, (0.5, 0.25) becomes pixel (270, 240).
void GameFlowTest::Tap(float fx, float fy) {
    long long id = Input::NewPointerId();
    float x = fx * kScreenWidth, y = fy * kScreenHeight;
    g_feeds.push_back([=] { Input::FeedPointer(id, x, y, true); });
    Frames(1);
    g_feeds.push_back([=] { Input::FeedPointer(id, x, y, false); });
    Frames(1);
}

// Turns the centre into fractions because Tap multiplies by the screen size again: a centre at
// (270, 240) is passed as (0.5, 0.25). True means the tap was sent, not that the element reacted;
// on false no frame has run.
bool GameFlowTest::Press(const std::string& name) {
    UiRect rect;
    if (!UiSystem::FindScreenRect(name, rect)) return false;
    glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    Tap(centre.x / kScreenWidth, centre.y / kScreenHeight);
    return true;
}

// Unlike Tap, runs no frame itself. Feeds queued before the same frame run in the order they were
// added.
void GameFlowTest::Feed(std::function<void()> feed) { g_feeds.push_back(std::move(feed)); }

// Returns copies, so the result does not change as more events are captured. An event without a
// "kind" counts as "".
std::vector<nlohmann::json> GameFlowTest::Events(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (auto& e : EventStream::Captured())
        if (e.value("kind", "") == kind) out.push_back(e);
    return out;
}

std::vector<nlohmann::json> GameFlowTest::Analytics(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& e : Events("analytics"))
        if (e.value("name", "") == name) out.push_back(e);
    return out;
}

// Skips objects being destroyed, so a replacement with the same path can be found while the old
// one is still listed.
GameObject* GameFlowTest::Find(const std::string& path) {
    for (Scene* s : SceneManager::AllScenes())
        for (GameObject* go : s->ObjectsInHierarchyOrder())
            if (go->HierarchyPath() == path && !go->IsDestroying()) return go;
    return nullptr;
}

}  // namespace test
