/*
 * Checks that input reaches game code through the frame loop, both from queued SDL events and from
 * a timed script. A hook in the Input stage starts the input frame, and a component then records
 * what it sees of the fingers in its Update. The hooks, the input system and the recorded list are
 * static, so the fixture resets them for each test. The last test instead starts the program
 * itself and reads its output for the exit status.
 */
#include <gtest/gtest.h>

#include "tests/support/run_quellix.h"
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/app/frame_hooks.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_adapter.h"
#include "platform/services/device.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {
// What game code saw of the fingers in Update, frame by frame.
struct TapWatcher : Component {
    // Static, so the tests can clear and read it without holding the component. Frames with
    // neither a press nor a tap add nothing.
    static inline std::vector<std::string> seen;
    void Update() override {
        for (const Finger& f : Input::Fingers()) {
            if (f.Pressed()) seen.push_back("pressed");
            if (f.Tapped()) seen.push_back("tapped");
        }
    }
};

class InputSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FrameHooks::Clear();
        InputSystem::Reset();
        Device::SetScreenSize(540, 960);
        // Without this hook, Frames() would run updates but nothing would hand them the queued
        // events or the script's actions.
        FrameHooks::Add(FrameStage::Input, [] { InputSystem::BeginFrame(); }, InputSystem::kHookOrder);
        EmptyScene();
        GameObject::Create("Watcher")->AddComponent<TapWatcher>();
        TapWatcher::seen.clear();
    }
    void TearDown() override {
        FrameHooks::Clear();
        InputSystem::Reset();
        EngineTest::TearDown();
    }
};

using test::RunQuellix;
}  // namespace

TEST_F(InputSystemTest, QueuedSdlEventsReachUpdateInTheirFrame) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    // QueueEvent returns false for an event that is not input, and true for one it has taken.
    EXPECT_FALSE(SdlInputAdapter::QueueEvent(&e));  // the back end's to handle
    e.type = SDL_FINGERDOWN;
    e.tfinger.x = e.tfinger.y = 0.5f;
    EXPECT_TRUE(SdlInputAdapter::QueueEvent(&e));
    Frames(1);
    // The same event is reused, so the release has the ids and position of the press and counts as
    // a tap.
    e.type = SDL_FINGERUP;
    SdlInputAdapter::QueueEvent(&e);
    // Two frames, yet "tapped" is expected once: the tap must show in one frame only.
    Frames(2);
    EXPECT_EQ(TapWatcher::seen, (std::vector<std::string>{"pressed", "tapped"}));
}

// 0.49 s lies between frame starts 29/60 (0.483) and 30/60 (0.5), so the press waits for the 31st
// frame and the release for the 32nd.
TEST_F(InputSystemTest, ScriptRunsOnTheFrameClock) {
    ASSERT_TRUE(InputSystem::Script().Parse(R"([{"at": 0.49, "tap": [0.5, 0.5]}])", "inline"));
    Frames(30);  // the 30th frame begins at 29/60 s
    EXPECT_TRUE(TapWatcher::seen.empty());
    Frames(1);
    EXPECT_EQ(TapWatcher::seen, (std::vector<std::string>{"pressed"}));
    Frames(1);
    EXPECT_EQ(TapWatcher::seen, (std::vector<std::string>{"pressed", "tapped"}));
}

TEST_F(InputSystemTest, CommandLineRefusesABadScriptAndRunsAGoodOne) {
    // The clip does not exist, and the good run below must still exit with 0.
    std::string scene = TempScene("io_input_scene", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "_clip": "/no/such/io.wav"}]}]})");
    std::string bad = ::testing::TempDir() + "io_bad_input.json";
    // The first entry is valid, so the refusal must name entry [1], and one bad entry is enough to
    // refuse the whole script.
    std::ofstream(bad) << R"([{"at": 0, "tap": [0.5, 0.5]}, {"at": 1, "swipe": [0, 0]}])";
    std::string out = RunQuellix("run " + scene + " --input " + bad);
    EXPECT_NE(out.find("io_bad_input.json: entry [1] has no action"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 1"), std::string::npos) << out;

    std::string good = ::testing::TempDir() + "io_good_input.json";
    std::ofstream(good) << R"([{"at": 0, "key": "S"}])";
    // The frame count ends this run; the bad one has none, as it should stop at the script.
    out = RunQuellix("run " + scene + " --frames 3 --input " + good);
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    std::remove(bad.c_str());
    std::remove(good.c_str());
}
