/*
 * Drives VideoAds by hand with a fixed time step and checks when and how a show ends. Show only
 * queues work: refusals and results reach the callback from a later Update, and Skip and Close
 * merely record an accepted press that the next Update turns into a result. Showing gives the
 * state for the overlay while an ad runs and null afterwards. Events are checked alongside, one
 * for the request and one for the result.
 */
#include "platform/core/event_stream.h"
#include "platform/services/video_ads.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

constexpr double kDt = 0.125;  // exact in binary, so times compare exactly
constexpr double kLength = 5.0;

enum class Press { Skip, Close };
// A button press at a number of seconds after the show, with the answer Skip or Close should give.
// Actions must be listed by rising time, as the loop takes them from front to back and stops at
// the first that is not yet due.
struct Action {
    double at;
    Press press;
    bool accepted;
};

struct AdCase {
    const char* name;
    bool initialise;
    double fillRate;
    std::optional<ShowResult> fileResult;    // "fixedResult" in ads.json
    std::optional<ShowResult> forcedResult;  // --ads
    std::vector<Action> actions;
    std::optional<ShowResult> expected;      // nothing: still showing after 10 s
    double expectedAt;                       // real seconds after the show
};

// A press made at 3.0 is reported by the next update, hence 3.0 + kDt or 3.125. Fixed results come
// from the countdown itself and arrive at exactly kLength, while failures arrive at 0, in the
// show's own frame.
const AdCase kCases[] = {
    {"BeforeInitialisation", false, 1.0, std::nullopt, std::nullopt, {}, ShowResult::Failed, 0},
    {"NoFill", true, 0.0, std::nullopt, std::nullopt, {}, ShowResult::Failed, 0},
    {"FixedFinished", true, 1.0, ShowResult::Finished, std::nullopt, {}, ShowResult::Finished, kLength},
    {"FixedSkipped", true, 1.0, ShowResult::Skipped, std::nullopt, {}, ShowResult::Skipped, kLength},
    {"FixedFailed", true, 1.0, ShowResult::Failed, std::nullopt, {}, ShowResult::Failed, 0},
    {"CommandLineWinsOverFile", true, 1.0, ShowResult::Finished, ShowResult::Failed, {},
     ShowResult::Failed, 0},
    {"SkipOnlyAfterThreeSeconds", true, 1.0, std::nullopt, std::nullopt,
     {{1.0, Press::Skip, false}, {2.875, Press::Skip, false}, {3.0, Press::Skip, true}},
     ShowResult::Skipped, 3.0 + kDt},
    {"CloseOnlyAfterCountdown", true, 1.0, std::nullopt, std::nullopt,
     {{4.0, Press::Close, false}, {5.0, Press::Close, true}}, ShowResult::Finished, 5.0 + kDt},
    {"NobodyPresses", true, 1.0, std::nullopt, std::nullopt, {}, std::nullopt, 0},
};

TEST(VideoAdsTest, ResultTable) {
    EventStream::SetCapture(true);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EventStream::ClearCaptured();
        AdsSettings settings;
        settings.adLengthSeconds = kLength;
        settings.fillRate = c.fillRate;
        settings.fixedResult = c.fileResult;
        VideoAds ads(settings);
        // A forced result has precedence over the one in the settings: with Finished in the file
        // and Failed forced, the show fails.
        ads.SetForcedResult(c.forcedResult);
        if (c.initialise) ads.Initialize("game-id", true);

        double t = 0;
        // Each result is stored with the time it came. The callback captures t by reference, so it
        // sees the loop's current value; a vector rather than a single value also reveals a second
        // report.
        std::vector<std::pair<ShowResult, double>> results;
        ads.Show("video", {[&](ShowResult r) { results.push_back({r, t}); }});
        EXPECT_TRUE(results.empty()) << "reported from inside Show";
        ads.Update(kDt);  // the show's own frame: refusals arrive here, the ad does not advance

        size_t next = 0;
        while (results.empty() && t < 10.0) {
            // Presses due at the current time are made before time moves on. After 23 steps t is
            // 2.875 and Skip is refused; after 24 it is 3.0 and Skip is accepted.
            for (; next < c.actions.size() && c.actions[next].at <= t; ++next) {
                const Action& a = c.actions[next];
                bool accepted = a.press == Press::Skip ? ads.Skip() : ads.Close();
                EXPECT_EQ(accepted, a.accepted) << "press at " << a.at;
            }
            // Time is raised before the update so that the callback records the moment at the end
            // of the step.
            t += kDt;
            ads.Update(kDt);
        }
        // An ad that ended too early would leave presses untried, and their expectations would go
        // unchecked.
        EXPECT_EQ(next, c.actions.size());
        // With no press and no fixed result the ad outlasts its countdown and stays up, offering
        // Close, until someone uses it.
        if (!c.expected) {
            EXPECT_TRUE(results.empty());
            ASSERT_NE(ads.Showing(), nullptr);
            EXPECT_TRUE(ads.Showing()->closeAvailable);
            continue;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].first, *c.expected);
        EXPECT_DOUBLE_EQ(results[0].second, c.expectedAt);
        EXPECT_EQ(ads.Showing(), nullptr);
        const auto& events = EventStream::Captured();
        // Refused shows also give the pair of request and result, so the count is two for each
        // case that ends.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]["kind"], "ad_request");
        EXPECT_EQ(events[0]["placement"], "video");
        EXPECT_EQ(events[1]["kind"], "ad_result");
        EXPECT_EQ(events[1]["result"], ShowResultName(*c.expected));
    }
    EventStream::SetCapture(false);
}

TEST(VideoAdsTest, OverlayStateFollowsTheCountdown) {
    AdsSettings settings;
    settings.adLengthSeconds = kLength;
    VideoAds ads(settings);
    ads.Initialize("game-id", true);
    ads.Show("rewardedVideo");
    ads.Update(kDt);
    // The pointer is read again after further updates, so the state must stay in the same place
    // while this ad is showing.
    const VideoAdState* s = ads.Showing();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->placement, "rewardedVideo");
    EXPECT_TRUE(s->testMode);
    EXPECT_EQ(s->remainingSeconds, kLength);
    EXPECT_FALSE(s->skipAvailable);
    // 24 steps of 0.125 s take 3 s off the 5 s, leaving 2.0.
    for (int i = 0; i < 24; ++i) ads.Update(kDt);  // 3 s
    EXPECT_EQ(s->remainingSeconds, 2.0);
    EXPECT_TRUE(s->skipAvailable);
    EXPECT_FALSE(s->closeAvailable);
    // Another 40 steps bring the total to 8 s, past the length of 5 s; the remaining time must
    // stop at 0 and not go negative.
    for (int i = 0; i < 40; ++i) ads.Update(kDt);
    EXPECT_EQ(s->remainingSeconds, 0.0);
    EXPECT_TRUE(s->closeAvailable);
    EXPECT_TRUE(ads.Close());
    ads.Update(kDt);  // a result without a callback is dropped quietly
    EXPECT_EQ(ads.Showing(), nullptr);
}

TEST(VideoAdsTest, SecondShowWhileShowingFailsAndTheFirstGoesOn) {
    VideoAds ads;
    ads.Initialize("game-id", false);
    std::vector<ShowResult> first, second;
    ads.Show("video", {[&](ShowResult r) { first.push_back(r); }});
    ads.Show("rewardedVideo", {[&](ShowResult r) { second.push_back(r); }});
    // One update delivers the refusal of the second show, while the first is neither ended nor
    // replaced.
    ads.Update(kDt);
    EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(first.empty());
    ASSERT_NE(ads.Showing(), nullptr);
    EXPECT_EQ(ads.Showing()->placement, "video");
    EXPECT_FALSE(ads.Showing()->testMode);
}

TEST(VideoAdsTest, EmptyGameIdLeavesTheSdkOff) {
    VideoAds ads;
    // A call with an empty id has no effect on the state, so later shows would be refused as
    // before initialization.
    ads.Initialize("", true);
    EXPECT_FALSE(ads.IsInitialized());
}

TEST(VideoAdsTest, ParseShowResultNames) {
    EXPECT_EQ(ParseShowResult("finished"), ShowResult::Finished);
    EXPECT_EQ(ParseShowResult("skipped"), ShowResult::Skipped);
    EXPECT_EQ(ParseShowResult("failed"), ShowResult::Failed);
    // Names are matched with their exact case, and an unknown one gives nothing instead of a
    // default.
    EXPECT_EQ(ParseShowResult("Finished"), std::nullopt);
}

}  // namespace
}  // namespace platform
