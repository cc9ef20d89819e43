/*
 * Runs the program as a command and checks the frame statistics it prints and the table it writes,
 * including the frame count for a run given in seconds and the refusal of a path that cannot be
 * written. The last test stays in this process and checks the allocation counter directly.
 */
#include <gtest/gtest.h>

#include "tests/support/run_quellix.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/alloc_counter.h"
#include "tests/storage/temp_dir.h"

namespace {

using test::RunQuellix;

TEST(FrameStatsTest, RunWritesARowPerFrameAndASummaryLine) {
    platform::testing::TempDir dir;
    const std::string csv = dir.Path() + "/stats.csv";
    std::string out = RunQuellix("run examples/physics/drop_box.json --frames 30 --stats " + csv);
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    // The text stops before the median's value, since timings differ from run to run.
    EXPECT_NE(out.find("stats: 30 frames; CPU per frame median "), std::string::npos) << out;
    EXPECT_NE(out.find("max draw calls 0"), std::string::npos) << "headless draws nothing: " << out;

    std::ifstream in(csv);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // One header row and 30 frame rows.
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines[0], "frame,cpu_us,wall_us,draw_calls,allocations");
    long long frame = -1;
    double cpu = -1, wall = -1;
    int draws = -1;
    unsigned long long allocations = 0;
    // The last row. A result of 5 means every column was parsed, and frames count from 0, so the
    // thirtieth is 29.
    ASSERT_EQ(std::sscanf(lines[30].c_str(), "%lld,%lf,%lf,%d,%llu", &frame, &cpu, &wall, &draws, &allocations), 5);
    EXPECT_EQ(frame, 29);
    EXPECT_GE(cpu, 0);
    EXPECT_GE(wall, 0);
}

TEST(FrameStatsTest, RunForSecondsLastsThatLong) {
    platform::testing::TempDir dir;
    std::string out = RunQuellix("run examples/physics/drop_box.json --seconds 1 --stats " + dir.Path() + "/s.csv");
    // One second comes to exactly 60 frames.
    EXPECT_NE(out.find("stats: 60 frames;"), std::string::npos) << "--seconds, not run's one frame: " << out;
}

TEST(FrameStatsTest, AnUnwritableFileIsRefused) {
    std::string out = RunQuellix("run examples/physics/drop_box.json --stats /nonexistent-dir/stats.csv");
    EXPECT_NE(out.find("--stats: cannot write '/nonexistent-dir/stats.csv'"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 1"), std::string::npos);
}

TEST(FrameStatsTest, AllocationsAreCounted) {
    if (!platform::AllocCounter::Enabled()) GTEST_SKIP() << "the sanitizers own operator new";
    const auto before = platform::AllocCounter::Count();
    // Storing through a volatile pointer keeps the compiler from dropping the new and delete as a
    // pair without effect, which would leave nothing to count.
    static std::vector<int>* volatile sink;
    sink = new std::vector<int>(100);
    delete sink;
    EXPECT_GE(platform::AllocCounter::Count() - before, 1u);
}

}  // namespace
