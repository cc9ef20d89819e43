/*
 * Ties four boot component names to their classes during static initialization; two of them also
 * expose methods as operations called by name.
 */
#include "game/boot/main_menu_controller.h"
#include "game/boot/restart_game.h"
#include "game/boot/splash_controller.h"
#include "game/boot/transition_controller.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<SplashController> kSplashController("SplashController");
const platform::ComponentRegistrar<TransitionController> kTransitionController("TransitionController");
const platform::ComponentRegistrar<MainMenuController> kMainMenuController("MainMenuController", [](auto& type) {
    // The string is the operation's name, separate from the method's, so renaming the method must
    // leave it alone.
    type.Operation("OnButtonClicked", &MainMenuController::OnButtonClicked);
});
const platform::ComponentRegistrar<RestartGame> kRestartGame("RestartGame", [](auto& type) {
    // RestartGameClicked loads at once; the other four serve the question panel.
    type.Operation("RestartGameClicked", &RestartGame::RestartGameClicked)
        .Operation("Ask", &RestartGame::Ask)
        .Operation("Confirm", &RestartGame::Confirm)
        .Operation("ContinueFromHighest", &RestartGame::ContinueFromHighest)
        .Operation("Cancel", &RestartGame::Cancel);
});
}  // namespace
