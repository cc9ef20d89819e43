#pragma once
// The fixture game in a headless engine: a temporary asset root whose
// assets/scenes/flow/ holds the scenes of tests/fixtures/game/ (the real
// settings, sounds and pictures are linked in), a build list of
//   0 boot, 1 game, 2 level_0, 3 level_1, 4 level_2,
// every game component registered, the frame hooks of input, interface,
// tweens, physics and services, a fresh in-memory store (or a data folder)
// and the events stream captured.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/storage/temp_dir.h"
#include "tests/support/engine_fixture.h"

namespace test {

class GameFlowTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scene paths of the build list.
    static std::string ScenePath(const std::string& name) { return "assets/scenes/flow/" + name + ".json"; }
    // Restarts the services on `dataDir` ("" = in memory): a fresh store, or the one saved there.
    void StartServices(const std::string& dataDir = "");
    // Loads the game scene (build index 1) at once, as the splash would.
    void LoadGame();
    // Runs frames until `done()` or `maxFrames`; true when done.
    template <class F>
    bool RunUntil(F done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Runs until the level controller plays a level (its check runs).
    bool RunUntilPlaying(int maxFrames = 600);
    // A tap at a screen point given in fractions of the screen: down now, up on the next frame.
    static void Tap(float fx, float fy);
    // A tap at the centre of the named interface element; false when it is not on screen.
    static bool Press(const std::string& name);
    // Runs `feed` (Input::FeedKey, FeedMouseButton...) in the next frame's input stage.
    static void Feed(std::function<void()> feed);
    // Events of one kind from the captured stream.
    static std::vector<nlohmann::json> Events(const std::string& kind);
    static std::vector<nlohmann::json> Analytics(const std::string& name);
    // The first loaded object at a hierarchy path ("Canvas/Win Group").
    static platform::GameObject* Find(const std::string& path);

    platform::testing::TempDir _root;
    std::string _oldRoot;
};

}  // namespace test
