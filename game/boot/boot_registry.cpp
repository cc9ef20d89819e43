#include "game/boot/boot_registry.h"

#include "game/boot/main_menu_controller.h"
#include "game/boot/restart_game.h"
#include "game/boot/splash_controller.h"
#include "game/boot/transition_controller.h"
#include "platform/scene/component_registry.h"

void RegisterBoot() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<SplashController>("SplashController");
    ComponentRegistry::Register<TransitionController>("TransitionController");
    ComponentRegistry::Register<MainMenuController>("MainMenuController")
        .Operation("OnButtonClicked", &MainMenuController::OnButtonClicked);
    ComponentRegistry::Register<RestartGame>("RestartGame")
        .Operation("RestartGameClicked", &RestartGame::RestartGameClicked)
        .Operation("Ask", &RestartGame::Ask)
        .Operation("Confirm", &RestartGame::Confirm)
        .Operation("ContinueFromHighest", &RestartGame::ContinueFromHighest)
        .Operation("Cancel", &RestartGame::Cancel);
}
