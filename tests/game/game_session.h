#pragma once
// The real game in a child process: `quellix play --headless --events` run in
// the source tree, saving to a fresh data folder of its own, with scripted
// input. Headless runs step a fixed 1/60 s frame, so a script gives the same
// events every time. Simulated ads always fail, so no ad covers the game.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/storage/temp_dir.h"

namespace test {

// The events stream of one run, with the few questions the level tests ask of it.
struct GameEvents {
    std::vector<nlohmann::json> all;
    int exitStatus = -1;  // -1: the program did not run or did not exit normally

    // The "Level" parameter of every analytics event with this name, in order.
    std::vector<int> AnalyticsLevels(const std::string& name) const;
    // The "LEVEL" value of every store save, in order.
    std::vector<int> SavedLevels() const;
};

class GameSession {
public:
    // True when the tests were built with the game program beside them.
    static bool Available();
    // Saves "LEVEL" and "MAX_LEVEL" = `level`, so the next run starts at that level.
    bool StartAtLevel(int level);
    // Runs `seconds` of game time feeding the script file `scriptPath` (an absolute path).
    GameEvents Play(const std::string& scriptPath, double seconds);
    // The same with the script given as JSON text.
    GameEvents PlayScript(const std::string& scriptJson, double seconds);
    const std::string& DataDir() const { return _data.Path(); }
    // Runs `quellix ARGS` in the source tree; its standard output, and the exit status in `status`.
    static std::string Run(const std::string& args, int* status = nullptr);

private:
    platform::testing::TempDir _data;
};

// A file of tests/fixtures/levels/.
std::string LevelFixture(const std::string& name);

}  // namespace test
