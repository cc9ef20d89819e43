// The level rules file and the layout distance that verify uses to tell
// near-copies apart, on small files of their own.
#include <gtest/gtest.h>

#include <fstream>

#include "game/solver/level_layout.h"
#include "game/solver/level_rules.h"
#include "tests/storage/temp_dir.h"

namespace {

// The stream is a temporary that closes at the end of its statement, so the file is complete
// before its path is returned and can be handed straight to a reader. Writing the same name again
// replaces the old text.
std::string Write(const platform::testing::TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.Path() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

// An exemption applies when both keys fit: "level_09" against the path of the level file, and "a
// winning region" against a message that goes on with details after the colon. The two null
// results each change just one of these, first the level and then the rule.
TEST(LevelRulesTest, ExemptionsAreReadByLevelAndRuleAndAMalformedListIsRefused) {
    platform::testing::TempDir dir;
    std::string error;
    const auto rules = LevelRules::Load(
        Write(dir, "rules.json", R"({"minRegionCells": 3, "exemptions": {"level_09": {"a winning region": "being widened"}}})"),
        error);
    ASSERT_TRUE(rules) << error;
    EXPECT_EQ(rules->minRegionCells, 3);
    const std::string broken = "a winning region: no 3 neighbouring cells win (largest 2)";
    ASSERT_NE(Exemption(*rules, "assets/scenes/levels/level_09.json", broken), nullptr);
    EXPECT_EQ(*Exemption(*rules, "assets/scenes/levels/level_09.json", broken), "being widened");
    EXPECT_EQ(Exemption(*rules, "assets/scenes/levels/level_10.json", broken), nullptr);
    EXPECT_EQ(Exemption(*rules, "assets/scenes/levels/level_09.json", "winnable: no tap wins"), nullptr);

    // One fault each: a list where rules should map to reasons, a reason that is no string, a
    // frame shift of 0, and an agreement above 1.
    for (const char* bad : {R"({"exemptions": {"level_09": ["a winning region"]}})",
                            R"({"exemptions": {"level_09": {"a winning region": 1}}})", R"({"frameShifts": [0]})",
                            R"({"minFrameAgreement": 1.5})"}) {
        SCOPED_TRACE(bad);
        // Emptied on each pass, so that the file name found below comes from this refusal and not
        // from the one before.
        error.clear();
        EXPECT_FALSE(LevelRules::Load(Write(dir, "bad.json", bad), error));
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

TEST(LevelLayoutTest, DistanceIsZeroForTheSameLevelGrowsWithMovesAndCapsAMissingKind) {
    platform::testing::TempDir dir;
    auto level = [](const std::string& pieces) {
        // Puts the pieces under one root that is the same for all files, so the distances come
        // from the pieces alone.
        return R"({"objects": [{"id": 1, "name": "L", "components": [{"type": "LevelRoot", "teaches": ["bomb"]}], "children": [)" +
               pieces + "]}]}";
    };
    const std::string stand = R"({"id": 2, "prefab": "assets/prefabs/stand.json", "transform": {"position": [0, -0.5, 0], "scale": [3, 0.5, 3]}})";
    const std::string block = R"({"id": 3, "prefab": "assets/prefabs/block_fall.json", "transform": {"position": [0, 0.5, 0]}})";
    const std::string moved = R"({"id": 3, "prefab": "assets/prefabs/block_fall.json", "transform": {"position": [1, 0.5, 0]}})";
    // Same id and position as the block, so only the kind differs.
    const std::string bomb = R"({"id": 3, "prefab": "assets/prefabs/bomb.json", "transform": {"position": [0, 0.5, 0]}})";
    LevelLayout a, b, c;
    std::string error;
    ASSERT_TRUE(LevelLayout::Read(Write(dir, "a.json", level(stand + "," + block)), a, error)) << error;
    ASSERT_TRUE(LevelLayout::Read(Write(dir, "b.json", level(stand + "," + moved)), b, error)) << error;
    ASSERT_TRUE(LevelLayout::Read(Write(dir, "c.json", level(stand + "," + bomb)), c, error)) << error;
    EXPECT_EQ(a.teaches, std::vector<std::string>{"bomb"});
    EXPECT_DOUBLE_EQ(LevelLayout::Distance(a, a), 0.0);
    // The stand weighs (3 + 0.5 + 3) / 3, each block 1: the moved block's metre over the total weight.
    const double weights = 2 * (6.5 / 3 + 1);
    // One metre, counted once from each level: 2 / 6.33 is about 0.316.
    EXPECT_NEAR(LevelLayout::Distance(a, b), 2 * 1.0 / weights, 1e-6);
    // The block has no partner in one level and the bomb none in the other, so the fixed cost
    // kMissing stands twice in place of a distance.
    EXPECT_NEAR(LevelLayout::Distance(a, c), 2 * LevelLayout::kMissing / weights, 1e-6);
    EXPECT_DOUBLE_EQ(LevelLayout::Distance(a, b), LevelLayout::Distance(b, a));
    // Valid JSON, but a list instead of an object with objects in it.
    EXPECT_FALSE(LevelLayout::Read(Write(dir, "d.json", "[1, 2]"), a, error));
    EXPECT_NE(error.find("d.json"), std::string::npos);
}

}  // namespace
