// `quellix run GROUP.json`: the example group's phases and initialisations on
// the events stream, and a clear refusal of a broken group file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/storage/temp_dir.h"

namespace {

// status is what pclose returns, a wait status and not the exit code itself, or -1 if the command
// could not be started. events holds one entry per output line.
struct RunResult {
    int status;
    std::vector<nlohmann::json> events;
};

RunResult Quellix(const std::string& args) {
    // Runs from the source directory so that relative paths such as examples/ resolve, and joins
    // stderr to stdout so that error messages are read as well.
    std::string command = std::string("cd ") + QUELLIX_SOURCE_DIR + " && " + QUELLIX_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RunResult run{-1, {}};
    if (!pipe) return run;
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    run.status = pclose(pipe);
    size_t start = 0;
    while (start < out.size()) {
        // If the last line has no newline, end is npos, substr takes the rest, and start then
        // jumps to the end to stop the loop.
        size_t end = out.find('\n', start);
        std::string line = out.substr(start, end - start);
        start = end == std::string::npos ? out.size() : end + 1;
        // The final false turns exceptions off: a line that is not JSON comes back as discarded
        // and is kept below as a "text" event, so error messages can be searched like other
        // events.
        auto j = nlohmann::json::parse(line, nullptr, false);
        run.events.push_back(j.is_discarded() ? nlohmann::json{{"kind", "text"}, {"text", line}} : j);
    }
    return run;
}

TEST(SceneGroupRun, TheExampleGroupShowsEveryPhaseAndThe25PerFrameBudget) {
    RunResult run = Quellix("run examples/toolkit/scene_group/group.json --headless --frames 60 --events");
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> phases;
    int inits = 0, busiest = 0;
    for (auto& e : run.events) {
        if (e["kind"] == "scene_operation") {
            EXPECT_EQ(e["group"], "examples/toolkit/scene_group/group.json");
            phases.push_back(e["phase"].get<std::string>() + (e["done"].get<bool>() ? " done" : ""));
        }
        if (e["kind"] == "managed_init") {
            inits += e["count"].get<int>();
            busiest = std::max(busiest, e["count"].get<int>());
        }
    }
    // Compares the whole sequence, so a missing, repeated or reordered phase fails. Only Init
    // reports an event marked done.
    EXPECT_EQ(phases, (std::vector<std::string>{"Loading", "WaitingForActivation", "Activating", "Init", "Init done"}));
    EXPECT_EQ(inits, 300);
    // 300 initialisations at 25 a frame take at least 12 of the 60 frames.
    EXPECT_EQ(busiest, 25);
}

TEST(SceneGroupRun, ABrokenGroupFileIsRefusedByName) {
    platform::testing::TempDir dir;
    std::string path = dir.Path() + "/group.json";
    // "_scenes" holds a string where the other group files have a list. The temporary stream
    // closes at the end of the statement, so the file is complete before the run reads it.
    std::ofstream(path) << R"({"type": "SceneData", "_scenes": "first"})";
    RunResult run = Quellix("run " + path + " --headless");
    EXPECT_NE(run.status, 0);
    bool named = false;
    // A non-zero status alone is not enough: the message has to name the offending field.
    for (auto& e : run.events) named |= e["kind"] == "text" && e["text"].get<std::string>().find("_scenes") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(SceneGroupRun, EntriesAreCheckedAndAnAbsoluteScenePathIsTheFile) {
    platform::testing::TempDir dir;
    const std::string scene = dir.Path() + "/drop_box.json";
    std::filesystem::copy_file(std::string(QUELLIX_SOURCE_DIR) + "/examples/physics/drop_box.json", scene);
    struct Case {
        std::string entry;  // the one entry of "_scenes"
        int status;
        std::string says;   // in a line of text, or the path of the scene loaded
    };
    // An absolute _scenePath is used as it stands, while scenes/nowhere becomes
    // assets/scenes/nowhere.json. The last case gives a scene that exists, so only the misspelt
    // extra field can be the reason for its refusal.
    const Case cases[] = {
        {R"({"_scenePath": ")" + scene + R"("})", 0, scene},
        {R"({"_scenePath": "scenes/nowhere"})", 1, "_scenes[0]: assets/scenes/nowhere.json"},
        {R"({"_scenePath": ")" + dir.Path() + R"(/gone.json"})", 1, dir.Path() + "/gone.json"},
        {R"({"_scenePath": ")" + scene + R"(", "_scenPath": "x"})", 1, "unknown field \"_scenPath\""},
    };
    const std::string group = dir.Path() + "/group.json";
    for (const Case& c : cases) {
        // Opening the stream truncates the file, so each case replaces the group of the one
        // before.
        std::ofstream(group) << R"({"type": "SceneData", "_scenes": [)" + c.entry + "]}";
        RunResult run = Quellix("run " + group + " --headless --frames 60 --events");
        SCOPED_TRACE(c.entry);
        // The table holds exit codes, so the code is first taken out of the wait status.
        EXPECT_EQ(WEXITSTATUS(run.status), c.status);
        bool found = false, active = false;
        for (auto& e : run.events) {
            // Either kind of evidence counts: the expected words in a text line, or a scene_loaded
            // event with exactly that path.
            found |= e["kind"] == "text" && e["text"].get<std::string>().find(c.says) != std::string::npos;
            found |= e["kind"] == "scene_loaded" && e["path"] == c.says;
            active |= e["kind"] == "scene_operation" && e["phase"] == "Init" && e["done"] == true;
        }
        EXPECT_TRUE(found) << c.says;
        // A refused group has no finished Init to look for, so this applies to the successful case
        // alone.
        if (c.status == 0) {
            EXPECT_TRUE(active) << "the group never finished";
        }
    }
}

}  // namespace
