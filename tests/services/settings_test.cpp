/*
 * Checks how settings are read from JSON: the shipped files must load with an empty log, while a
 * bad field or file must be named in the log and leave defaults in place. Loading never stops the
 * program, so the log is the only sign of a problem, and each test clears it first.
 */
#include "platform/core/log.h"
#include "platform/services/ads_settings.h"
#include "platform/services/settings_file.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SettingsTest, ShippedFilesLoadWithoutComplaint) {
    Log::Clear();
    GameSettings game = GameSettings::Load(QUELLIX_SOURCE_DIR "/assets/settings/game.json");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(game.privacyPolicyUrl.rfind("https://", 0), 0u);
    AdsSettings ads = AdsSettings::Load(QUELLIX_SOURCE_DIR "/assets/settings/ads.json");
    EXPECT_FALSE(ads.videoGameId.empty());
    EXPECT_FALSE(ads.bannerUnitIdTest.empty());
    EXPECT_NE(ads.bannerUnitIdTest, ads.bannerUnitIdProduction);
    // The streamed message is evaluated only when the check fails, that is when there is at least
    // one entry, so index 0 is not read from an empty list.
    EXPECT_TRUE(Log::Entries().empty()) << Log::Entries()[0].message;
}

TEST(SettingsTest, BadAdsFieldsAreNamedAndKeepTheirDefaults) {
    struct Case { const char* json; const char* message; };
    const Case cases[] = {
        {R"({"fillRate": 1.5})", "\"fillRate\" must be a number from"},
        {R"({"adLengthSeconds": 0})", "\"adLengthSeconds\" must be a number above"},
        {R"({"adLengthSeconds": "long"})", "\"adLengthSeconds\" must be a number"},
        {R"({"fixedResult": "won"})", "\"fixedResult\" must be null"},
        {R"({})", "\"videoGameId\" must be a non-empty string"},
    };
    // Rows leave out videoGameId as well, so more than one message may be logged; only the listed
    // one has to be among them. The defaults must hold in each row, for example 1.0 after a
    // fillRate of 1.5.
    for (const auto& c : cases) {
        Log::Clear();
        AdsSettings s = AdsSettings::FromJson(nlohmann::json::parse(c.json), "ads.json");
        EXPECT_TRUE(Log::Contains(c.message)) << c.json;
        EXPECT_TRUE(Log::Contains("ads.json")) << c.json;
        EXPECT_EQ(s.fillRate, 1.0);
        EXPECT_EQ(s.adLengthSeconds, 5.0);
        EXPECT_EQ(s.fixedResult, std::nullopt);
    }
}

TEST(SettingsTest, MissingOrMalformedFileIsLogged) {
    Log::Clear();
    EXPECT_EQ(ReadSettingsFile("/nonexistent/game.json"), std::nullopt);
    EXPECT_TRUE(Log::Contains("/nonexistent/game.json"));
    // Load on a missing file still returns a usable object with an empty URL, where
    // ReadSettingsFile returns nothing.
    EXPECT_EQ(GameSettings::Load("/nonexistent/game.json").privacyPolicyUrl, "");
}

}  // namespace
}  // namespace platform
