/*
 * Enters the three end-screen components in the component registry under their class names, and
 * attaches one named operation each to the fail screen and the timed message.
 */
#include "game/end_screens/end_screens_registry.h"

#include "game/end_screens/level_fail_controller.h"
#include "game/end_screens/level_win_controller.h"
#include "game/end_screens/timed_message.h"
#include "platform/scene/component_registry.h"

void RegisterEndScreens() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<LevelWinController>("LevelWinController");
    ComponentRegistry::Register<LevelFailController>("LevelFailController")
        .Operation("OnRetryClicked", &LevelFailController::OnRetryClicked);
    ComponentRegistry::Register<TimedMessage>("TimedMessage").Operation("Show", &TimedMessage::Show);
}
