/*
 * Objects built at static initialisation register the end-screen components by name. The lambdas
 * expose methods under names of their own; the win screen exposes none, since its enable and
 * disable hooks drive it.
 */
#include "game/end_screens/level_fail_controller.h"
#include "game/end_screens/level_win_controller.h"
#include "game/end_screens/timed_message.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<LevelWinController> kLevelWinController("LevelWinController");
const platform::ComponentRegistrar<LevelFailController> kLevelFailController("LevelFailController", [](auto& type) {
    type.Operation("OnRetryClicked", &LevelFailController::OnRetryClicked);
});
const platform::ComponentRegistrar<TimedMessage> kTimedMessage("TimedMessage", [](auto& type) {
    type.Operation("Show", &TimedMessage::Show);
});
}  // namespace
