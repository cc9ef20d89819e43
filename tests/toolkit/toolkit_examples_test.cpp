#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef QUELLIX_BINARY
namespace {

// The toolkit's example scenes, run as examples/toolkit/README.md says, told as
// "kind object" lines of their events stream.
std::vector<std::string> RunExample(const std::string& args, int* status) {
    const std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + QUELLIX_BINARY + "' run " +
                                args + " --events 2>/dev/null";
    std::vector<std::string> story;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return story;
    std::array<char, 4096> line;
    while (fgets(line.data(), line.size(), pipe)) {
        auto e = nlohmann::json::parse(line.data(), nullptr, false);
        if (!e.is_object() || e["kind"] == "scene_loaded") continue;
        std::string entry = e.value("kind", "");
        if (e.contains("object")) entry += " " + e["object"].get<std::string>();
        story.push_back(entry);
    }
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return story;
}

TEST(ToolkitExamples, RaycasterReportsTheBoxPassingInFrontOfThePost) {
    int status = -1;
    const auto story = RunExample("examples/toolkit/raycaster.json --frames 90", &status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> expected = {
        "raycaster_hit_started Post", "raycaster_hit_ended Post", "raycaster_hit_started Box",
        "raycaster_hit_ended Box",    "raycaster_hit_started Post",
    };
    EXPECT_EQ(story, expected);
}

}  // namespace
#endif
