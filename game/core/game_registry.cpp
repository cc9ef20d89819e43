#include "game/core/game_registry.h"

#include "game/ads/ads_registry.h"
#include "game/background/background_registry.h"
#include "game/ball/ball_registry.h"
#include "game/boot/boot_registry.h"
#include "game/camera/camera_registry.h"
#include "game/effects/level_effects.h"
#include "game/end_screens/end_screens_registry.h"
#include "game/layout/screen_fit.h"
#include "game/level_flow/level_flow_registry.h"
#include "game/level_objects/level_objects_registry.h"
#include "game/localization/localized_text.h"
#include "game/notifications/notifications_registry.h"
#include "game/pause/game_pause.h"
#include "game/progress/progress_registry.h"
#include "game/settings/settings_registry.h"
#include "game/solver/solve_command.h"
#include "platform/platform_registry.h"
#include "toolkit/application_stack/application_stack_registry.h"
#include "toolkit/core/core_registry.h"
#include "toolkit/debug/debug_registry.h"
#include "toolkit/examples/managed_examples_registry.h"
#include "toolkit/managed_behaviour/managed_behaviour_registry.h"
#include "toolkit/scene_management/scene_management_registry.h"

void RegisterGame() {
    platform::RegisterPlatform();
    Orvane::Core::RegisterOrvaneCore();
    Orvane::ManagedBehaviour::RegisterManagedBehaviour();
    Orvane::SceneManagement::RegisterSceneManagement();
    Orvane::Examples::RegisterManagedExamples();
    Orvane::ApplicationStack::RegisterApplicationStack();
    Orvane::DebugMenu::RegisterOrvaneDebug();
    RegisterLevelFlow();
    RegisterLevelObjects();
    RegisterBall();
    RegisterCamera();
    RegisterBoot();
    RegisterSettings();
    RegisterEndScreens();
    RegisterAds();
    RegisterNotifications();
    RegisterBackground();
    RegisterLocalization();
    RegisterPause();
    RegisterSolver();
    RegisterEffects();
    RegisterLayout();
    RegisterProgress();
}
