// Every scene under examples/ runs as its README says it does: no error, no
// refusal, except the files that are there to show one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/run_quellix.h"

namespace {

TEST(ExampleScenesTest, EveryExampleSceneRunsWithoutErrors) {
    // The examples that show a refusal, and the message they show it with.
    const std::map<std::string, std::string> refused = {
        {"examples/core/bad_field.json", "Rig/Arm: transform: expected a number, got \"up\""},
    };
    const std::filesystem::path root(QUELLIX_SOURCE_DIR);
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "examples")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = std::filesystem::relative(entry.path(), root).string();
        // A game of its own, with its own components: scripts/standalone.sh runs it.
        if (file.rfind("examples/standalone/", 0) == 0) continue;
        // Scripted input files are lists of actions, not scenes.
        if (nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false).is_array()) continue;
        ++scenes;
        const std::string out = test::RunQuellix("run '" + entry.path().string() + "' --headless --frames 2");
        if (auto it = refused.find(file); it != refused.end()) {
            EXPECT_NE(out.find(it->second), std::string::npos) << file << ":\n" << out;
            EXPECT_NE(out.find("exit 1"), std::string::npos) << file << ":\n" << out;
            continue;
        }
        EXPECT_NE(out.find("exit 0"), std::string::npos) << file << ":\n" << out;
        EXPECT_EQ(out.find("[error]"), std::string::npos) << file << ":\n" << out;
        EXPECT_EQ(out.find("[exception]"), std::string::npos) << file << ":\n" << out;
    }
    EXPECT_GT(scenes, 0);
}

}  // namespace
