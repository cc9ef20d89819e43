#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/curve/curve.h"

using namespace platform;

namespace {

struct CurveCase {
    float time;
    float expected;
};

TEST(CurveTest, HermiteMatchesHandComputedPoints) {
    // Keys (0, 0, out 2) and (2, 4, in 1): at t = 1, s = 0.5, so
    // h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 and
    // v = 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 1 = 2.25.
    Curve c({{0, 0, 0, 2}, {2, 4, 1, 1}, {3, 1, 0, 0}});
    const CurveCase cases[] = {
        {-5.0f, 0.0f},            // clamped before the first key
        {0.0f, 0.0f},
        {1.0f, 2.25f},
        {0.5f, 1.09375f},         // s = 0.25: 0.140625*2*2 + 0.15625*4 - 0.046875*2*1
        {2.0f, 4.0f},             // exactly on a key
        {2.5f, 2.625f},           // s = 0.5: 0.5*4 + 0.125*1*1 + 0.5*1
        {3.0f, 1.0f},
        {10.0f, 1.0f},            // clamped after the last key
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(c.Evaluate(k.time), k.expected, 1e-5f) << "t = " << k.time;
    }
}

TEST(CurveTest, EdgeShapes) {
    EXPECT_EQ(Curve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(Curve::Constant(0.7f).Evaluate(-1.0f), 0.7f);
    Curve line = Curve::Linear(0, 0, 1, 2);
    EXPECT_NEAR(line.Evaluate(0.3f), 0.6f, 1e-6f);
    // Keys given out of order are sorted.
    Curve c({{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.Keys().front().time, 0.0f);
    EXPECT_NEAR(c.Evaluate(0.5f), 5.0f, 1e-5f);
}

TEST(CurveTest, ReadsKeyListsAndRoundTrips) {
    auto j = nlohmann::json::parse(R"([{"time": 0, "value": 1}, [1, 3, 0.5, -2], {"time": 2, "value": 0,
                                      "inTangent": 4, "outTangent": 0}])");
    Curve c;
    ASSERT_TRUE(Curve::FromJson(j, c));
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_EQ(c.Keys()[1].inTangent, 0.5f);
    EXPECT_EQ(c.Keys()[1].outTangent, -2.0f);
    Curve again;
    ASSERT_TRUE(Curve::FromJson(c.ToJson(), again));
    for (float t : {0.0f, 0.4f, 1.3f, 2.0f}) EXPECT_EQ(again.Evaluate(t), c.Evaluate(t));
}

TEST(CurveTest, MalformedListsAreRefusedAndKeepTheOldCurve) {
    const char* bad[] = {
        R"({"time": 0})",                 // not a list
        R"([{"value": 1}])",              // no time
        R"([{"time": 0, "value": "x"}])", // not a number
        R"([[1]])",                       // short array
        R"([true])",
    };
    for (const char* text : bad) {
        Log::Clear();
        Curve c = Curve::Constant(5.0f);
        EXPECT_FALSE(Curve::FromJson(nlohmann::json::parse(text), c, "ShakeController._shakeCurve")) << text;
        EXPECT_EQ(c.Evaluate(0.0f), 5.0f);
        EXPECT_TRUE(Log::Contains("ShakeController._shakeCurve")) << text;
    }
}

}  // namespace
