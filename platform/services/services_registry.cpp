#include "platform/services/services_registry.h"

#include "platform/app/app.h"
#include "platform/app/frame_activity.h"
#include "platform/app/frame_hooks.h"
#include "platform/services/notifications.h"
#include "platform/services/services_system.h"
#include "platform/services/video_ads.h"
#include "platform/storage/key_value_store.h"
#include "platform/time/time.h"

#include <iostream>

namespace platform {

void RegisterServices() {
    // Unscaled time: an ad counts down at time scale 0 too. Keyed, so adding it
    // again is harmless, and needed after the hooks were cleared (tests do).
    FrameHooks::Add(FrameStage::Services, {nullptr, "services"}, [] { ServicesSystem::Update(Time::UnscaledDelta()); });
    // A shown video ad counts down.
    FrameActivity::AddProbe("video ad", [] { return ServicesSystem::Started() && ServicesSystem::VideoAds().Showing() != nullptr; });
    // The start-up hook and the command are kept by the app for good: once.
    static bool registered = false;
    if (registered) return;
    registered = true;

    App::AddStartupHook([](const AppOptions& o, std::string&) {
        if (o.command == "notifications") return true;  // the command opens the store itself
        ServicesOptions options;
        options.dataDir = o.dataDir;
        // Running a loose scene file must not touch the player's saves.
        // Nor may the level checks, which play every level many times.
        options.inMemory = (o.command == "run" || o.command == "solve" || o.command == "verify") && o.dataDir.empty();
        // A replay starts from the recorded store and must not change the player's.
        if (!o.replay.empty()) options.inMemory = true;
        options.language = o.lang;
        options.adsResult = ParseShowResult(o.ads);  // already checked by the parser
        ServicesSystem::Start(options);
        return true;
    });
    // A run that ends (a quit, a signal, the last frame) commits its last
    // save while the events stream still reports it.
    App::AddFinishHook([] {
        if (ServicesSystem::Started()) ServicesSystem::Store().Flush();
        return true;
    });
    App::AddCommand("notifications", [](const AppOptions& o) {
        return RunNotificationsCommand(std::cout, o.dataDir);
    });
}

}  // namespace platform
