#include "platform/core/log.h"
#include "platform/services/localization.h"
#include "platform/services/services_system.h"
#include "platform/services/settings_file.h"
#include "platform/services/video_ads.h"
#include "platform/storage/key_value_store.h"
#include "tests/storage/temp_dir.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ServicesSystemTest, StartKeepsTheStoreInTheDataDirectoryAndAppliesOverrides) {
    testing::TempDir dir;
    ServicesOptions options;
    options.dataDir = dir.Path();
    options.assetsDir = QUELLIX_SOURCE_DIR "/assets";
    options.language = "de";
    options.adsResult = ShowResult::Skipped;

    ServicesSystem::Start(options);
    EXPECT_EQ(ServicesSystem::DataDirectory(), dir.Path());
    EXPECT_EQ(ServicesSystem::Localization().GetTranslation("SETTINGS"), "Einstellungen");
    EXPECT_FALSE(ServicesSystem::Settings().privacyPolicyUrl.empty());
    ServicesSystem::Store().SetInt("LEVEL", 5);
    ServicesSystem::Store().Save();

    auto& ads = ServicesSystem::VideoAds();
    ads.Initialize(ads.Settings().videoGameId, true);
    std::optional<ShowResult> result;
    ads.Show("video", {[&](ShowResult r) { result = r; }});
    for (int i = 0; i < 1000 && !result; ++i) ServicesSystem::Update(0.1);
    EXPECT_EQ(result, ShowResult::Skipped);

    ServicesSystem::Start(options);  // the next launch
    EXPECT_EQ(ServicesSystem::Store().GetInt("LEVEL"), 5);
    ServicesSystem::Stop();
}

TEST(ServicesSystemTest, UseBeforeStartRunsInMemory) {
    ServicesSystem::Stop();
    Log::Clear();
    ServicesSystem::Store().SetInt("LEVEL", 1);
    EXPECT_TRUE(ServicesSystem::Store().Save());
    EXPECT_TRUE(Log::Contains("before ServicesSystem::Start"));
    EXPECT_EQ(ServicesSystem::DataDirectory(), "");
    ServicesSystem::Stop();
}

}  // namespace
}  // namespace platform
