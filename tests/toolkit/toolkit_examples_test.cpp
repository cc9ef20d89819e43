/*
 * Runs the example scenes in the real binary and compares the events they print with an expected
 * story, entry by entry. RunExample starts the process, reduces each event line to a short text
 * and hands back the exit status. The tests exist only when QUELLIX_BINARY is defined.
 */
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
    // The offscreen video and dummy audio drivers let the scenes run without a display or sound
    // device. Stderr is dropped so that only standard output reaches the parser, and paths in args
    // are relative to the source directory.
    const std::string command = std::string("cd '") + QUELLIX_SOURCE_DIR +
                                "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + QUELLIX_BINARY + "' run " +
                                args + " --events 2>/dev/null";
    std::vector<std::string> story;
    FILE* pipe = popen(command.c_str(), "r");
    // Leaves status untouched, so callers have to start it at a failing value such as -1.
    if (!pipe) return story;
    std::array<char, 4096> line;
    // Reads up to 4095 characters at a time, so an event has to fit in that to be parsed as one
    // line.
    while (fgets(line.data(), line.size(), pipe)) {
        auto e = nlohmann::json::parse(line.data(), nullptr, false);
        // Text that is not a JSON object is skipped, and testing for that first keeps the key
        // lookup to objects.
        if (!e.is_object() || e["kind"] == "scene_loaded") continue;
        std::string entry = e.value("kind", "");
        if (e.contains("object")) entry += " " + e["object"].get<std::string>();
        // An event without "blocking" yields null here, which does not equal true, so it gets no
        // suffix: a fade event with step fade_out becomes "fade fade_out".
        if (e.contains("step")) entry += " " + e["step"].get<std::string>() + (e["blocking"] == true ? " blocking" : "");
        story.push_back(entry);
    }
    // pclose returns a wait status, so the exit code has to be extracted; a process ended by a
    // signal gives -1.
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

TEST(ToolkitExamples, FadeLetsOnlyTheTapsItDoesNotCoverThrough) {
    int status = -1;
    const auto story =
        RunExample("examples/toolkit/fade.json --frames 300 --input examples/toolkit/fade_taps.json", &status);
    EXPECT_EQ(status, 0);
    const std::string click = "ui_click Canvas/PlayButton";
    // A blocked tap leaves no entry, so the gaps are the proof: of the ten taps named here five
    // appear as clicks, and a blocked one getting through would add an entry and fail the
    // comparison.
    const std::vector<std::string> expected = {
        click,                                          // 0.25
        "fade fade_in blocking",                        // 0.5; taps at 0.75 and 1.25 blocked
        "fade fade_in_complete blocking",
        "fade fade_out",                                // 1.5, lifted at once
        click,                                          // 1.6, the image still half there
        "fade fade_out_complete",
        click,                                          // 2.25
        "fade fade_in_routine",                         // 2.5; tap at 2.75 blocked
        "fade fade_out_routine blocking",               // 3.0; tap at 3.25 blocked
        "fade fade_out_routine_done",
        click,                                          // 3.75
        "fade set_fade blocking",                       // 4.0; tap at 4.15 blocked
        "fade load_before_scene",                       // 4.3, cleared by the bus
        click,                                          // 4.5
    };
    EXPECT_EQ(story, expected);
}

}  // namespace
#endif
