#pragma once
// The real game in a child process: `quellix play --headless --events` run in
// the source tree, saving to a fresh data folder of its own, with scripted
// input. Headless runs step a fixed 1/60 s frame, so a script gives the same
// events every time. Simulated ads fail unless a test passes another --ads,
// so no ad covers the game by default.
#include <functional>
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
    // Events of `kind` (and passing `also`, when given), in order.
    std::vector<nlohmann::json> OfKind(const std::string& kind,
                                       const std::function<bool(const nlohmann::json&)>& also = nullptr) const;
    // The "sound" events of one clip.
    std::vector<nlohmann::json> Sounds(const std::string& clip) const;
};

class GameSession {
public:
    // Runs start past the start panel unless a test clears this.
    bool skipStart = true;
    // True when the tests were built with the game program beside them.
    static bool Available();
    // Saves "LEVEL" and "MAX_LEVEL" = `level`, so the next run starts at that level.
    bool StartAtLevel(int level);
    // Saves one more key for the next run.
    bool Save(const std::string& key, int value);
    // Runs `seconds` of the run's clock (game time stands while the game is paused), feeding the
    // script file `scriptPath` (an absolute path).
    // `extraArgs` go last on the command line ("--ads finished" overrides the failing ads).
    GameEvents Play(const std::string& scriptPath, double seconds, const std::string& extraArgs = "");
    // The same with the script given as JSON text.
    GameEvents PlayScript(const std::string& scriptJson, double seconds, const std::string& extraArgs = "");
    // Runs `frames` frames of 1/60 s real time (game time stands while the game is paused),
    // writing the world to DumpPath() at the end.
    GameEvents PlayFrames(const std::string& scriptJson, int frames, const std::string& extraArgs = "");
    // The world as the last PlayFrames left it (null when there is none).
    nlohmann::json Dump() const;
    std::string DumpPath() const { return _data.Path() + "/dump.json"; }
    const std::string& DataDir() const { return _data.Path(); }
    // Runs `quellix ARGS` in the source tree; its standard output, and the exit status in `status`.
    static std::string RunCommand(const std::string& args, int* status = nullptr);

private:
    GameEvents Run(const std::string& args);
    platform::testing::TempDir _data;
};

// The first object of a dump at a hierarchy path ("Canvas/Settings Panel"), or null.
const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path);
// A component of that object by type, or null.
const nlohmann::json* DumpComponent(const nlohmann::json& dump, const std::string& path, const std::string& type);

// A file of tests/fixtures/levels/.
std::string LevelFixture(const std::string& name);
// A JSON file of the source tree ("assets/build.json"); discarded when it cannot be read.
nlohmann::json SourceJson(const std::string& relative);
// The levels the game plays: every scene of the build list after boot and game.
int LevelCount();

}  // namespace test
