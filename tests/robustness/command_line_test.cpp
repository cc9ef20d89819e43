// Command lines that would hang or misbehave are refused with a message.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/options.h"
#include "platform/time/time.h"

using namespace platform;

namespace {

TEST(CommandLineTest, AbsurdTimesAreRefused) {
    struct Case {
        // Arguments after the program name, which the loop puts in front.
        std::vector<const char*> args;
        const char* expect;  // nullptr: accepted
    };
    // 1e-300 is above zero, so a plain sign check would let it through; the lower bound of 0.0001
    // is what refuses it. Cases that expect just the option name check that the message names the
    // right option.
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
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"quellix"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // New for each case, so no value parsed earlier carries over.
        AppOptions options;
        std::string message;
        ParseResult r = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, message);
        if (!c.expect) {
            EXPECT_EQ(r, ParseResult::Ok) << message;
            continue;
        }
        EXPECT_EQ(r, ParseResult::Error) << c.args.back();
        EXPECT_NE(message.find(c.expect), std::string::npos) << message;
    }
}

TEST(CommandLineTest, ANotANumberFrameDeltaNeverLoopsTheFixedSteps) {
    Time::Reset();
    // Comparisons with NaN are false, so a clamp built from them can let it through into the step
    // accumulator.
    Time::BeginFrame(std::nan(""));
    // Counted with a cap of 1000, so endless stepping fails the test instead of hanging it.
    int steps = 0;
    while (Time::ConsumeFixedStep() && steps < 1000) ++steps;
    EXPECT_EQ(steps, 0);
    // The clock is static, so it is reset again for the tests that follow.
    Time::Reset();
}

}  // namespace
