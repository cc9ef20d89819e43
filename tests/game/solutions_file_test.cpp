// solve --solutions: the known taps written into solutions.json, keeping the
// file's layout, its order and each entry's idea.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/solver/solutions_file.h"
#include "tests/storage/temp_dir.h"

namespace {

// A 4x4 grid whose wins fill the 2x2 block at columns 1-2, rows 2-3; the rest loses.
LevelReport Solved(const std::string& file) {
    LevelReport r;
    r.file = file;
    r.columns = 4, r.rows = 4;
    r.taps = GridTaps(4, 4);
    for (TapRecord& t : r.taps)
        t.result.outcome = t.column >= 1 && t.column <= 2 && t.row >= 2 ? TapOutcome::Win : TapOutcome::Lose;
    return r;
}

std::string Read(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

const std::vector<std::string> kBuild = {"assets/scenes/boot.json", "assets/scenes/game.json",
                                         "assets/scenes/levels/level_01.json", "assets/scenes/levels/level_02.json",
                                         "assets/scenes/levels/level_03.json"};

TEST(SolutionsFileTest, UpdatesAnEntryInPlaceAndInsertsANewOneInTheGamesOrderKeepingIdeasAndLayout) {
    platform::testing::TempDir dir;
    const std::string path = dir.Path() + "/solutions.json";
    std::ofstream(path) << "{\n  \"about\": \"known taps\",\n  \"tapAt\": 6.5,\n  \"levels\": [\n"
                           "    {\"scene\": \"level_01\", \"idea\": \"the first\", \"win\": [0.1, 0.1], \"lose\": [0.2, 0.2]},\n"
                           "    {\"scene\": \"level_03\", \"idea\": \"the third\", \"win\": [0.3, 0.3], \"lose\": [0.4, 0.4]}\n"
                           "  ]\n}\n";
    std::vector<std::string> notes;
    std::string error;
    ASSERT_TRUE(UpdateSolutions(path, {Solved("assets/scenes/levels/level_03.json"), Solved("/elsewhere/level_02.json")},
                                kBuild, notes, error))
        << error;
    // Wins: the block's cells all have three winning neighbours; the one nearest its middle
    // by order is column 1, row 2. Loses: the cell with most losing neighbours (six), just below.
    EXPECT_EQ(Read(path),
              "{\n  \"about\": \"known taps\",\n  \"tapAt\": 6.5,\n  \"levels\": [\n"
              "    {\"scene\": \"level_01\", \"idea\": \"the first\", \"win\": [0.1, 0.1], \"lose\": [0.2, 0.2]},\n"
              "    {\"scene\": \"level_02\", \"idea\": \"\", \"win\": [0.375, 0.625], \"lose\": [0.375, 0.375]},\n"
              "    {\"scene\": \"level_03\", \"idea\": \"the third\", \"win\": [0.375, 0.625], \"lose\": [0.375, 0.375]}\n"
              "  ]\n}\n");
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[1].find("write its idea"), std::string::npos) << notes[1];
}

TEST(SolutionsFileTest, AFileThatIsNotASolutionsFileIsNamedAndLeftAsItWas) {
    platform::testing::TempDir dir;
    const std::string path = dir.Path() + "/solutions.json";
    std::ofstream(path) << "{\"levels\": 3}";
    std::vector<std::string> notes;
    std::string error;
    EXPECT_FALSE(UpdateSolutions(path, {Solved("level_01.json")}, kBuild, notes, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(Read(path), "{\"levels\": 3}");
}

}  // namespace
