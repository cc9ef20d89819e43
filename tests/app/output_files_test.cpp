// Files a run writes (--stats, --record, --screenshot, --dump) that cannot be
// written fail the run naming the path: exit 1, or 2 when the command line
// itself asks for the impossible. Under the sanitizers these runs are also
// the check that a run ending early tears its world down cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/storage/temp_dir.h"
#include "tests/support/run_quellix.h"

namespace {

TEST(OutputFilesTest, AFileThatCannotBeWrittenFailsTheRunNamingIt) {
    platform::testing::TempDir dir;
    const std::string missing = dir.Path() + "/no-such-folder";
    // A picture that lands on a full disk: the name a picture needs, the device that is always full.
    const std::string full = dir.Path() + "/full.png";
    std::filesystem::create_symlink("/dev/full", full);
    const std::string scene = "run examples/physics/drop_box.json --frames 3 ";
    const std::string game = "play --headless --skip-start --frames 30 --data-dir " + dir.Path() + " ";
    struct Case {
        std::string args;
        std::string names;  // the path the message must name
        int status;
    };
    const Case cases[] = {
        {scene + "--stats /dev/full", "/dev/full", 1},
        {scene + "--stats " + missing + "/s.csv", missing + "/s.csv", 1},
        {scene + "--dump /dev/full", "/dev/full", 1},
        {game + "--record /dev/full", "/dev/full", 1},
        {game + "--record " + missing + "/r.json", missing + "/r.json", 1},
        {scene + "--offscreen --screenshot 2:" + full, full, 1},
        {scene + "--offscreen --screenshot 2:" + missing + "/a.png", missing + "/a.png", 1},
        // The run ends (here by --seconds) before the frame asked for.
        {"run examples/physics/drop_box.json --offscreen --seconds 0.1 --screenshot 50:" + dir.Path() + "/late.png",
         dir.Path() + "/late.png", 1},
        {scene + "--offscreen --screenshot 4:" + dir.Path() + "/past.png", dir.Path() + "/past.png", 2},
        {scene + "--screenshot 2:" + dir.Path() + "/headless.png", dir.Path() + "/headless.png", 2},
    };
    for (const Case& c : cases) {
        const std::string out = test::RunQuellix(c.args);
        SCOPED_TRACE(c.args + "\n" + out);
        EXPECT_NE(out.find("exit " + std::to_string(c.status)), std::string::npos);
        EXPECT_NE(out.find(c.names), std::string::npos);
        EXPECT_EQ(out.find("Sanitizer"), std::string::npos);
    }
}

}  // namespace
