// The command line of solve, verify and session recordings.
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/options.h"

using namespace platform;

namespace {

// The program name goes in first, as argv[0], so a case lists only what follows it. args is taken
// by value: the insert changes this call's copy, and args.data() stays valid until the parse
// returns.
ParseResult Parse(std::vector<const char*> args, AppOptions& o, std::string& message) {
    args.insert(args.begin(), "quellix");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), o, message);
}

TEST(LevelToolOptionsTest, SolveTakesLevelFilesGridTapTimeJobsAndOut) {
    AppOptions o;
    std::string message;
    // One line carries two bare words and all four flags, so the checks below also show that the
    // words gather in files in their order and that 25x40 splits into 25 columns and 40 rows.
    ASSERT_EQ(Parse({"solve", "a.json", "b.json", "--grid", "25x40", "--tap-time", "4.3", "--jobs", "3", "--out", "d"},
                    o, message),
              ParseResult::Ok)
        << message;
    EXPECT_EQ(o.files, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(o.gridColumns, 25);
    EXPECT_EQ(o.gridRows, 40);
    EXPECT_DOUBLE_EQ(o.tapTime, 4.3);
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.out, "d");
}

TEST(LevelToolOptionsTest, WrongValuesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<const char*> args;
        const char* says;
    };
    // says is only a part of the expected message, so the words around it may change. The near
    // misses matter most: 0x4 has the right shape but no columns, and 2x must not be read as level
    // 2.
    const Case cases[] = {
        {{"solve"}, "which level files"},
        {{"verify", "--grid", "25"}, "--grid"},
        {{"verify", "--grid", "0x4"}, "--grid"},
        {{"verify", "--jobs", "0"}, "--jobs"},
        {{"verify", "--tap-time", "-1"}, "--tap-time"},
        {{"play", "--record", "a", "--replay", "b"}, "cannot be used together"},
        {{"run", "s.json", "--record", "a"}, "go with play"},
        {{"play", "--replay", "a", "--input", "b"}, "--input"},
        {{"play", "--level", "0"}, "--level: expected a level number"},
        {{"play", "--level", "2x"}, "--level: expected a level number"},
        {{"play", "--level-file", "/no/such/level.json"}, "--level-file: cannot read '/no/such/level.json'"},
        {{"play", "--level-file", "level.txt"}, "ending in .json"},
        {{"solve", "a.json", "--level", "2"}, "go with play"},
        {{"play", "--level", "2", "--record", "r.json"}, "--record"},
        {{"play", "--solutions", "s.json"}, "goes with solve"},
    };
    for (const Case& c : cases) {
        // Fresh options and a fresh message for each case, so an earlier refusal cannot satisfy a
        // later check.
        AppOptions o;
        std::string message;
        EXPECT_EQ(Parse(c.args, o, message), ParseResult::Error) << c.says;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

}  // namespace
