#pragma once
// The platform services as one system the app starts once: it opens the
// game's database and loads the service settings. Game code reaches each
// service through the static accessors below.
#include <optional>
#include <string>

#include "platform/services/ads_settings.h"

namespace platform {

class Analytics;
class BannerAds;
class Database;
class KeyValueStore;
class Localization;
class Notifications;
class VideoAds;
struct GameSettings;

struct ServicesOptions {
    std::string dataDir;                 // --data-dir; empty: SDL's preference path
    bool inMemory = false;               // keep nothing on disk (tests, fixtures)
    std::string language;                // --lang; empty: the system's preferred locale
    std::optional<ShowResult> adsResult; // --ads finished|skipped|failed
};

class ServicesSystem {
public:
    // Opens <dataDir>/quellix.db and reads the assets settings/game.json,
    // settings/ads.json and localization/terms.csv (through Assets). Problems
    // are logged; the game runs on defaults. Starting again closes the first.
    static void Start(const ServicesOptions& options);
    static void Stop();  // closes everything (tests, shutdown)
    static bool Started();
    // Once a frame with the unscaled frame time (the Services frame hook
    // passes Time::UnscaledDelta()): ad countdowns and SDK callbacks run here.
    static void Update(double realDeltaSeconds);

    // Before Start() these start the services in memory (logged once).
    static platform::Database& Database();
    static platform::KeyValueStore& Store();
    static platform::Analytics& Analytics();
    static platform::VideoAds& VideoAds();
    static platform::BannerAds& BannerAds();
    static platform::Notifications& Notifications();
    static platform::Localization& Localization();
    static const platform::GameSettings& Settings();
    static const std::string& DataDirectory();  // "" when in memory
};

}  // namespace platform
