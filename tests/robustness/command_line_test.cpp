// Command lines that would hang or misbehave are refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/options.h"
#include "platform/time/time.h"
#include "tests/support/run_quellix.h"

using namespace platform;

namespace {

// Every row is one command line without the program name, which the loop puts in front.
TEST(CommandLineTest, AbsurdTimesAreRefused) {
    struct Case {
        std::vector<const char*> args;
        const char* expect;  // nullptr: accepted
    };
    // The leading rows for an option check the message with its range, later ones just enough to
    // know which option was blamed. NaN needs its own rows because it compares false with both
    // limits, so a test for "too small or too large" lets it pass; 1e400 is beyond a double and
    // may be read as infinity. With --headless or --offscreen, 30 is a good rate and the
    // combination is what gets refused.
    const Case cases[] = {
        {{"run", "s.json", "--dt", "nan"}, "--dt: expected seconds per frame from 0.0001 to 1"},
        {{"run", "s.json", "--dt", "1e-300"}, "--dt"},
        {{"run", "s.json", "--dt", "0"}, "--dt"},
        {{"run", "s.json", "--dt", "inf"}, "--dt"},
        {{"run", "s.json", "--seconds", "nan"}, "--seconds: expected seconds from 0 to 86400"},
        {{"run", "s.json", "--seconds", "inf"}, "--seconds"},
        {{"run", "s.json", "--seconds", "1e400"}, "--seconds"},
        {{"run", "s.json", "--seconds", "-1"}, "--seconds"},
        {{"run", "s.json", "--dt", "0.02", "--seconds", "10"}, nullptr},
        {{"play", "--fps", "0"}, "--fps: expected frames per second from 1 to 1000, got '0'"},
        {{"play", "--fps", "60.5"}, "--fps: expected"},
        {{"play", "--fps", "1001"}, "--fps: expected"},
        {{"play", "--headless", "--fps", "30"}, "--fps paces a window"},
        {{"play", "--offscreen", "--fps", "30"}, "--fps paces a window"},
        {{"play", "--window", "--fps", "30"}, nullptr},
        {{"play", "--fps", "144"}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"quellix"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        AppOptions options;
        std::string message;
        // The count comes from the vector, which has no null pointer at its end, so the parser
        // must go by argc.
        ParseResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, message);
        // Accepted rows leave the loop here, because a null `expect` must not reach find() below.
        if (!c.expect) {
            EXPECT_EQ(r, ParseResult::Ok) << message;
            continue;
        }
        // The last argument is the offending value in most rows, which makes it a useful label for
        // a failure.
        EXPECT_EQ(r, ParseResult::Error) << c.args.back();
        EXPECT_NE(message.find(c.expect), std::string::npos) << message;
    }
}

TEST(CommandLineTest, AWrongSafeAreaIsRefusedWhileParsingNamingTheValue) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // Refused are lists that are too short, too long, negative, too large or not numeric, and an
    // unknown word. Four numbers in range pass, and so do the words notch and none.
    const Case cases[] = {
        {"1,2,x", false}, {"foo", false}, {"1,2,3", false}, {"1,2,3,4,5", false}, {"-1,0,0,0", false},
        {"0,0,0,9000", false}, {"12,34,5,6", true}, {"notch", true}, {"none", true},
    };
    for (const Case& c : cases) {
        const char* argv[] = {"quellix", "run", "s.json", "--safe-area", c.value};
        AppOptions options;
        std::string message;
        ParseResult r = ParseCommandLine(5, argv, options, message);
        // Accepted values need no message check; refused ones must produce both halves of the
        // message below.
        if (c.accepted) {
            EXPECT_EQ(r, ParseResult::Ok) << c.value << ": " << message;
            continue;
        }
        EXPECT_EQ(r, ParseResult::Error) << c.value;
        EXPECT_NE(message.find("--safe-area: expected TOP,BOTTOM,LEFT,RIGHT"), std::string::npos) << message;
        // The value is quoted back whole: for "1,2,x" the message says got '1,2,x', not just the
        // x.
        EXPECT_NE(message.find(std::string("got '") + c.value + "'"), std::string::npos) << message;
    }
    // A command-line error, like the others: exit status 2 before anything runs.
    const std::string out = test::RunQuellix("run examples/physics/drop_box.json --safe-area 1,2,x");
    EXPECT_NE(out.find("quellix: --safe-area: expected TOP,BOTTOM,LEFT,RIGHT"), std::string::npos) << out;
    EXPECT_NE(out.find("got '1,2,x'"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 2"), std::string::npos) << out;
}

// NaN survives both addition and subtraction, so an accumulator that took it in would never
// recover by counting steps down.
TEST(CommandLineTest, ANotANumberFrameDeltaNeverLoopsTheFixedSteps) {
    Time::Reset();
    Time::BeginFrame(std::nan(""));
    // The loop below stops at 1000 steps, so an endless supply of fixed steps is reported as a
    // wrong count instead of hanging the test program.
    int steps = 0;
    while (Time::ConsumeFixedStep() && steps < 1000) ++steps;
    EXPECT_EQ(steps, 0);
    // Time's state is static and outlives this test, so the NaN frame is cleared away before
    // another test reads the clock.
    Time::Reset();
}

}  // namespace
