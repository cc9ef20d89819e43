/*
 * Feeds scripts of timed gestures to the input state one frame at a time, on a clock the tests
 * compute themselves, and checks the fingers, keys and mouse that result. In each frame
 * Input::BeginFrame comes first, the script or SDL event is applied next, and the state is read
 * last. The screen is fixed at 400 by 800, so the fractions in a script turn into known pixel
 * positions. Input, the log and the object resolver are shared by the process and are put back
 * around each test. The remaining tests cover parsing and loading, where a refused script must
 * leave the earlier one in place.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/input/sdl_input_adapter.h"
#include "platform/services/device.h"

using namespace platform;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// A copy of the finger values for one frame, since the fingers themselves change when the next
// frame begins.
struct Snapshot {
    glm::vec2 position, delta;
    bool pressed, released, tapped;
    bool operator==(const Snapshot&) const = default;
};

// Call it after the frame's input has been applied; before that it would show the frame without
// its new presses and moves.
std::vector<Snapshot> Frame() {
    std::vector<Snapshot> out;
    for (const Finger& f : Input::Fingers())
        out.push_back({f.ScreenPosition(), f.ScreenDelta(), f.Pressed(), f.Released(), f.Tapped()});
    return out;
}

SDL_Event Touch(Uint32 type, float x, float y) {
    SDL_Event e;
    // SDL_Event is a union with many fields; zeroing it gives those not set here a defined value.
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = 1;
    // The ids stay the same for every event, so a down, its motions and its up belong to one
    // finger.
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = 1.0f - y;  // SDL's touch y grows downwards
    return e;
}
}  // namespace

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A script position of [0.25, 0.5] becomes pixel (100, 400) on this screen.
        Device::SetScreenSize(400, 800);
        Device::SetScreenDpi(0.0f);
        Input::Reset();
        // The tests provoke errors on purpose and read them from the log entries, so they are kept
        // off stderr until TearDown.
        Log::SetEchoToStderr(false);
        Log::Clear();
    }
    void TearDown() override {
        Input::Reset();
        // Drops the resolver a test installed, so that later tests do not look up names through
        // it.
        InputScript::SetObjectResolver({});
        Log::SetEchoToStderr(true);
    }
    // Runs `frames` frames from t=0, feeding `script`, and records every frame's fingers.
    std::vector<std::vector<Snapshot>> Run(InputScript& script, int frames) {
        std::vector<std::vector<Snapshot>> seen;
        for (int i = 0; i < frames; ++i) {
            // Both calls get the same time. BeginFrame must come first, so that what the script
            // presses belongs to this frame.
            Input::BeginFrame(i * kFrame);
            script.Update(i * kFrame);
            seen.push_back(Frame());
        }
        return seen;
    }
};

// Plays a tap and a drag from a script, then the same gestures as SDL events on the frames where
// the script should act, and compares the two recordings frame by frame.
TEST_F(InputScriptTest, TapAndDragReachFingersAsTouchEventsDo) {
    InputScript script;
    ASSERT_TRUE(script.Parse(R"([{"at": 0.02, "tap": [0.25, 0.5]},
                                 {"at": 0.095, "drag": [[0.5, 0.25], [0.75, 0.25]], "duration": 0.05}])",
                             "inline"));
    auto scripted = Run(script, 14);
    EXPECT_TRUE(script.Finished());

    // The same gestures from SDL touch events, one frame at a time.
    Input::Reset();
    std::vector<std::vector<Snapshot>> real;
    for (int i = 0; i < 14; ++i) {
        Input::BeginFrame(i * kFrame);
        auto feed = [](const SDL_Event& e) { SdlInputAdapter::HandleEvent(&e); };
        // An action starts on the first frame whose time has reached its "at". The tap at 0.02
        // misses frame 1 (0.0167) and goes down on frame 2 (0.0333), then up one frame later. The
        // drag at 0.095 misses frame 5 (0.0833) and goes down on frame 6 (0.1).
        if (i == 2) feed(Touch(SDL_FINGERDOWN, 0.25f, 0.5f));
        if (i == 3) feed(Touch(SDL_FINGERUP, 0.25f, 0.5f));
        if (i == 6) feed(Touch(SDL_FINGERDOWN, 0.5f, 0.25f));
        // The finger goes down at the drag's start point and is interpolated from the next frame
        // on. Frame 7 is 0.43 of the way, x about 0.608; frame 8 is 0.77, x about 0.692; frame 9
        // would be 1.1 and is clamped to the end, 0.75. The release follows on frame 10.
        if (i >= 7 && i <= 9) feed(Touch(SDL_FINGERMOTION, 0.5f + 0.25f * std::min(1.0f, float((i * kFrame - 0.095) / 0.05)), 0.25f));
        if (i == 10) feed(Touch(SDL_FINGERUP, 0.75f, 0.25f));
        real.push_back(Frame());
    }
    ASSERT_EQ(scripted.size(), real.size());
    for (size_t i = 0; i < real.size(); ++i) {
        // Asserted before the fingers are indexed, since both lists are read with the same k.
        ASSERT_EQ(scripted[i].size(), real[i].size()) << "frame " << i;
        for (size_t k = 0; k < real[i].size(); ++k) {
            // Positions are compared with a small tolerance because the two paths compute them
            // with different arithmetic; the flags must match exactly.
            EXPECT_NEAR(scripted[i][k].position.x, real[i][k].position.x, 1e-3) << "frame " << i;
            EXPECT_NEAR(scripted[i][k].position.y, real[i][k].position.y, 1e-3) << "frame " << i;
            EXPECT_NEAR(scripted[i][k].delta.x, real[i][k].delta.x, 1e-3) << "frame " << i;
            EXPECT_EQ(scripted[i][k].pressed, real[i][k].pressed) << "frame " << i;
            EXPECT_EQ(scripted[i][k].released, real[i][k].released) << "frame " << i;
            EXPECT_EQ(scripted[i][k].tapped, real[i][k].tapped) << "frame " << i;
        }
    }
    EXPECT_TRUE(scripted[3][0].tapped);
    EXPECT_FALSE(scripted[10][0].tapped);  // 100 px drag
    // The end point [0.75, 0.25] on the 400 by 800 screen.
    EXPECT_EQ(scripted[10][0].position, glm::vec2(300.0f, 200.0f));
}

// Covers the actions that are not plain touches, including a press by object name that finds its
// object and one that does not.
TEST_F(InputScriptTest, KeysMouseAndNamedObjects) {
    InputScript::SetObjectResolver([](std::string_view name, ScreenRect* rect) {
        if (name != "PlayButton") return false;
        *rect = {{100, 100}, {200, 140}};
        return true;
    });
    InputScript script;
    ASSERT_TRUE(script.Parse(R"([{"at": 0, "key": "H"}, {"at": 0, "mouse": "right", "position": [0.1, 0.1]},
                                 {"at": 0.05, "press": "PlayButton"}, {"at": 0.05, "press": "Nowhere"}])",
                             "inline"));
    Input::BeginFrame(0.0);
    script.Update(0.0);
    EXPECT_TRUE(Input::GetKeyDown("H"));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
    // [0.1, 0.1] of 400 by 800.
    EXPECT_EQ(Input::MousePosition(), glm::vec2(40, 80));
    Input::BeginFrame(kFrame);
    script.Update(kFrame);
    // Key and mouse button are held for a single frame: down in the frame that starts them, up in
    // the next.
    EXPECT_TRUE(Input::GetKeyUp("H"));
    EXPECT_FALSE(Input::GetMouseButton(MouseButton::Right));
    // Stops on the frame in which the finger reports its release, because Released and Tapped are
    // read below and belong to that frame. The limit of 10 ends the loop if no release comes.
    for (int i = 2; i < 10 && (Input::Fingers().empty() || !Input::Fingers()[0].Released()); ++i) {
        Input::BeginFrame(i * kFrame);
        script.Update(i * kFrame);
    }
    // An unresolved name must not hold the script up: its action counts as done after logging the
    // message checked below.
    EXPECT_TRUE(script.Finished());
    ASSERT_EQ(Input::Fingers().size(), 1u);  // "Nowhere" pressed nothing
    EXPECT_EQ(Input::Fingers()[0].ScreenPosition(), glm::vec2(150, 120));
    EXPECT_TRUE(Input::Fingers()[0].Tapped());
    EXPECT_TRUE(Log::Contains("no interface object named \"Nowhere\""));
}

// Pairs each faulty script with a part of the message it must produce. Entries are numbered from
// zero, and a negative "at" gives the same message as a missing one. Unknown keys such as
// "dration" are refused, not ignored.
TEST_F(InputScriptTest, BadScriptsAreRefusedNamingFileAndEntry) {
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"at": 0, "tap": [0, 0]})", "JSON array"},
        {R"([{"at": 0, "tap": [0, 0]}, 5])", "entry [1] is not an object"},
        {R"([{"tap": [0.5, 0.5]}])", "entry [0] needs \"at\""},
        {R"([{"at": -1, "tap": [0.5, 0.5]}])", "entry [0] needs \"at\""},
        {R"([{"at": 0}])", "entry [0] has no action"},
        {R"([{"at": 0, "tap": [0.5, 0.5], "key": "S"}])", "has both \"tap\" and \"key\""},
        {R"([{"at": 0, "tap": [0.5]}])", "\"tap\" needs [x, y]"},
        {R"([{"at": 0, "tap": [1.5, 0.5]}])", "\"tap\" needs [x, y]"},
        {R"([{"at": 0, "drag": [[0, 0], [1, 1]]}])", "needs \"duration\""},
        {R"([{"at": 0, "drag": [0, 0], "duration": 1}])", "\"drag\" needs [[x0, y0], [x1, y1]]"},
        {R"([{"at": 0, "tap": [0, 0], "dration": 1}])", "has \"dration\""},
        {R"([{"at": 0, "key": ""}])", "\"key\" needs a key name"},
        {R"([{"at": 0, "mouse": "back"}])", "\"mouse\" must be"},
        {R"([{"at": 0, "press": 3}])", "\"press\" needs an object name"},
    };
    InputScript script;
    // Loaded first, so that the final count can show that failed parses did not replace or extend
    // it.
    ASSERT_TRUE(script.Parse(R"([{"at": 0, "key": "S"}])", "good.json"));
    for (const Case& c : cases) {
        Log::Clear();
        EXPECT_FALSE(script.Parse(c.text, "bad.json")) << c.text;
        // One message per bad script, even if it has several faults. The log is cleared before
        // each case, and entry 0 is read next, so the count is asserted.
        ASSERT_EQ(Log::Entries().size(), 1u) << c.text;
        EXPECT_NE(Log::Entries()[0].message.find("bad.json"), std::string::npos) << Log::Entries()[0].message;
        EXPECT_NE(Log::Entries()[0].message.find(c.message), std::string::npos) << Log::Entries()[0].message;
    }
    EXPECT_EQ(script.ActionCount(), 1u);  // the good script is still there
}

TEST_F(InputScriptTest, LoadsFilesAndNamesMissingOnes) {
    std::string path = ::testing::TempDir() + "io_script.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it. The entries are out of time order on purpose of the count: both must be
    // accepted.
    std::ofstream(path) << R"([{"at": 0.5, "tap": [0.5, 0.5]}, {"at": 0.1, "key": "S"}])";
    InputScript script;
    EXPECT_TRUE(script.Load(path));
    EXPECT_EQ(script.ActionCount(), 2u);
    EXPECT_FALSE(script.Load(path + ".missing"));
    EXPECT_TRUE(Log::Contains("io_script.json.missing"));
    // The failed load kept the two actions of the first file.
    EXPECT_EQ(script.ActionCount(), 2u);
    std::remove(path.c_str());
}
