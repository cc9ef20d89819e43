/*
 * Owns the services as one heap object that Start builds and Stop destroys. The accessors reach it
 * through Get, which starts an in-memory set when none is running, while Update and Started look
 * at the pointer directly and never start one. Services that store data share the one database
 * opened here.
 */
#include "platform/services/services_system.h"

#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/services/banner_ads.h"
#include "platform/services/localization.h"
#include "platform/services/notifications.h"
#include "platform/services/settings_file.h"
#include "platform/services/video_ads.h"
#include "platform/services/wall_clock.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/database.h"
#include "platform/storage/key_value_store.h"

#include <cstdlib>
#include <memory>

namespace platform {
namespace {
// Members are declared in dependency order: the database goes last.
struct Running {
    std::string dataDir;
    std::unique_ptr<platform::Database> database;
    std::unique_ptr<platform::KeyValueStore> store;
    std::unique_ptr<platform::Analytics> analytics;
    // Its destructor commits changes still held, so the database has to outlive it.
    std::unique_ptr<platform::Notifications> notifications;
    std::unique_ptr<platform::VideoAds> videoAds;
    std::unique_ptr<platform::BannerAds> bannerAds;
    platform::Localization localization;
    platform::GameSettings settings;
};
std::unique_ptr<Running> g_running;

// The reference is good until the next Stop or Start, which destroys the object behind it.
Running& Get() {
    if (!g_running) {
        Log::Warning("Services used before ServicesSystem::Start; running them in memory");
        ServicesOptions options;
        options.inMemory = true;
        ServicesSystem::Start(options);
    }
    return *g_running;
}
}  // namespace

void ServicesSystem::Start(const ServicesOptions& options) {
    // Destroys the previous set first, so its database is closed before the same file may be
    // opened again.
    Stop();
    // A run that ends without stopping the services still stops them before
    // the statics they use (the events stream, the clock) are destroyed.
    static const bool stopAtExit = std::atexit([] { ServicesSystem::Stop(); }) == 0;
    (void)stopAtExit;
    // Filled locally and published by the last statement. Until then Started() is false, so
    // nothing called from here may use the accessors: Get would start a second set.
    auto r = std::make_unique<Running>();
    if (options.inMemory) {
        r->database = Database::OpenInMemory();
    } else {
        r->dataDir = ResolveDataDirectory(options.dataDir);
        r->database = Database::Open(DatabaseFile(r->dataDir), WallClock::Now());
    }
    r->store = std::make_unique<platform::KeyValueStore>(*r->database);
    r->analytics = std::make_unique<platform::Analytics>(*r->database);
    r->notifications = std::make_unique<platform::Notifications>(*r->database);

    r->settings = GameSettings::Load("assets/settings/game.json");
    AdsSettings ads = AdsSettings::Load("assets/settings/ads.json");
    // Must come before the next line, which moves `ads` away.
    r->bannerAds = std::make_unique<platform::BannerAds>(ads.bannerUnitIdTest);
    r->videoAds = std::make_unique<platform::VideoAds>(std::move(ads));
    // With no value given, the fixed result from the settings file, if any, still applies.
    r->videoAds->SetForcedResult(options.adsResult);

    r->localization.Load("assets/localization/terms.csv");
    r->localization.UseSystemLanguage();
    // Applied after the system language so that an explicit choice wins.
    if (!options.language.empty()) r->localization.SetLanguage(options.language);
    g_running = std::move(r);
}

// Does nothing when no set is running, so Start and the exit handler can call it freely. The
// pointer is already null while the services are being destroyed.
void ServicesSystem::Stop() { g_running.reset(); }
bool ServicesSystem::Started() { return g_running != nullptr; }

void ServicesSystem::Update(double realDeltaSeconds) {
    if (!g_running) return;
    // Ad result callbacks run inside this call, ahead of the store's Poll in the same frame.
    g_running->videoAds->Update(realDeltaSeconds);
    g_running->bannerAds->Update();
    g_running->store->Poll();
}

platform::Database& ServicesSystem::Database() { return *Get().database; }
platform::KeyValueStore& ServicesSystem::Store() { return *Get().store; }
platform::Analytics& ServicesSystem::Analytics() { return *Get().analytics; }
platform::VideoAds& ServicesSystem::VideoAds() { return *Get().videoAds; }
platform::BannerAds& ServicesSystem::BannerAds() { return *Get().bannerAds; }
platform::Notifications& ServicesSystem::Notifications() { return *Get().notifications; }
platform::Localization& ServicesSystem::Localization() { return Get().localization; }
const platform::GameSettings& ServicesSystem::Settings() { return Get().settings; }
const std::string& ServicesSystem::DataDirectory() { return Get().dataDir; }

}  // namespace platform
