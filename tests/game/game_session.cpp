/*
 * Runs the game program as a child process and turns its standard output into GameEvents.
 * StartAtLevel and Save write to the store in the session's data folder before a run; Play,
 * PlayScript and PlayFrames build arguments for Run, which reads one JSON object per line. All
 * runs of one session share that folder, so saved values carry over from run to run. PlayFrames
 * also asks for a dump of the world, which Dump reads and DumpObject and DumpComponent search.
 * Built without QUELLIX_BINARY, nothing is started and Run returns no events.
 */
#include "tests/game/game_session.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"

namespace test {

// Events without "params" are skipped, but "params" without a "Level" gives -1, so a missing value
// shows up in the list.
std::vector<int> GameEvents::AnalyticsLevels(const std::string& name) const {
    std::vector<int> out;
    for (auto& e : all)
        if (e.value("kind", "") == "analytics" && e.value("name", "") == name && e.contains("params"))
            out.push_back(e["params"].value("Level", -1));
    return out;
}

// A save whose values lack "LEVEL" gives -1: saves of 3, none and 4 return 3, -1, 4.
std::vector<int> GameEvents::SavedLevels() const {
    std::vector<int> out;
    for (auto& e : all)
        if (e.value("kind", "") == "store_save" && e.contains("values")) out.push_back(e["values"].value("LEVEL", -1));
    return out;
}

std::vector<nlohmann::json> GameEvents::OfKind(const std::string& kind,
                                               const std::function<bool(const nlohmann::json&)>& also) const {
    std::vector<nlohmann::json> out;
    // An empty `also` lets every event of the kind through; otherwise it is called only for events
    // whose kind already matched.
    for (auto& e : all)
        if (e.value("kind", "") == kind && (!also || also(e))) out.push_back(e);
    return out;
}

std::vector<nlohmann::json> GameEvents::Sounds(const std::string& clip) const {
    return OfKind("sound", [&](const nlohmann::json& e) { return e.value("clip", "") == clip; });
}

// Decided when the tests are compiled; it does not look for the program on disk.
bool GameSession::Available() {
#ifdef QUELLIX_BINARY
    return true;
#else
    return false;
#endif
}

bool GameSession::StartAtLevel(int level) {
    // The database and store are locals, so they are gone before a later Run starts the child on
    // the same folder.
    auto db = platform::Database::Open(platform::DatabaseFile(_data.Path()));
    platform::KeyValueStore store(*db);
    store.SetInt("LEVEL", level);
    store.SetInt("MAX_LEVEL", level);
    return store.Save();
}

bool GameSession::Save(const std::string& key, int value) {
    auto db = platform::Database::Open(platform::DatabaseFile(_data.Path()));
    platform::KeyValueStore store(*db);
    store.SetInt(key, value);
    return store.Save();
}

GameEvents GameSession::Run(const std::string& args) {
    GameEvents events;
#ifdef QUELLIX_BINARY
    // `args` reaches the shell as it is, so callers quote their own paths. It comes last so that
    // its options can override the ones before it. Standard error is dropped, leaving only
    // standard output to parse.
    std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR +
                          "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + QUELLIX_BINARY +
                          "' play --headless --events --ads failed --data-dir '" + _data.Path() + "' " +
                          (skipStart ? "--skip-start " : "") + args +
                          " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return events;
    std::string out;
    std::array<char, 4096> chunk;
    // Reads to the end of the output before pclose, so the child is not cut off while still
    // writing.
    for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
    int raw = pclose(pipe);
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find('\n', start);
        // A last line without a newline still counts: in "{}\nab" the second line runs from 3 to
        // 5, then start becomes 6 and the loop ends.
        if (end == std::string::npos) end = out.size();
        // With exceptions off, bad JSON gives a discarded value, which is not an object, so blank
        // lines and plain text are skipped.
        nlohmann::json e = nlohmann::json::parse(out.substr(start, end - start), nullptr, false);
        if (e.is_object()) events.all.push_back(std::move(e));
        start = end + 1;
    }
    // This is the shell's status, so a failed `cd` also shows up here as a non-zero exit.
    events.exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
    (void)args;
#endif
    return events;
}

// Adds no play options or data folder, unlike Run. `status` is left untouched when popen fails, so
// callers should initialise it.
std::string GameSession::RunCommand(const std::string& args, int* status) {
    std::string out;
#ifdef QUELLIX_BINARY
    const std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + QUELLIX_BINARY + "' " + args +
                                " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> chunk;
    for (size_t n; (n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) out.append(chunk.data(), n);
    const int raw = pclose(pipe);
    if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#else
    (void)args;
    if (status) *status = -1;
#endif
    return out;
}

GameEvents GameSession::Play(const std::string& scriptPath, double seconds, const std::string& extraArgs) {
    // to_string writes six decimals, so 8.0 becomes "--seconds 8.000000".
    return Run("--seconds " + std::to_string(seconds) + (scriptPath.empty() ? "" : " --input '" + scriptPath + "'") +
               " " + extraArgs);
}

GameEvents GameSession::PlayScript(const std::string& scriptJson, double seconds, const std::string& extraArgs) {
    const std::string path = _data.Path() + "/input.json";
    // The unnamed stream closes here, so the script is on disk before the child reads it. Each
    // call overwrites the previous script.
    std::ofstream(path) << scriptJson;
    return Play(path, seconds, extraArgs);
}

GameEvents GameSession::PlayFrames(const std::string& scriptJson, int frames, const std::string& extraArgs) {
    const std::string path = _data.Path() + "/input.json";
    std::ofstream(path) << scriptJson;
    // Removes the previous dump, so a run that writes none leaves Dump() null instead of showing
    // an old world.
    std::remove(DumpPath().c_str());
    return Run("--frames " + std::to_string(frames) + " --input '" + path + "' --dump '" + DumpPath() + "' " + extraArgs);
}

// Gives null without a file and a discarded value for bad JSON; DumpObject returns null for both.
nlohmann::json GameSession::Dump() const {
    std::ifstream in(DumpPath());
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// The result points into `dump`, so keep the dump in a variable for as long as the pointer is
// used.
const nlohmann::json* DumpObject(const nlohmann::json& dump, const std::string& path) {
    if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
    for (auto& scene : dump["scenes"])
        for (auto& o : scene["objects"])
            if (o.value("path", "") == path) return &o;
    return nullptr;
}

// The pointer has the same lifetime as `dump`; the first component of the type wins when there are
// several.
const nlohmann::json* DumpComponent(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    const nlohmann::json* o = DumpObject(dump, path);
    if (!o) return nullptr;
    for (auto& c : (*o)["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

std::string LevelFixture(const std::string& name) {
    return std::string(QUELLIX_SOURCE_DIR) + "/tests/fixtures/levels/" + name;
}

nlohmann::json SourceJson(const std::string& relative) {
    std::ifstream in(std::string(QUELLIX_SOURCE_DIR) + "/" + relative);
    return nlohmann::json::parse(in, nullptr, false);
}

int LevelCount() {
    const nlohmann::json build = SourceJson("assets/build.json");
    // Leaves out boot and game: five scenes give 3 levels. An unreadable build list gives 0.
    return build.is_object() ? static_cast<int>(build["scenes"].size()) - 2 : 0;
}

}  // namespace test
