/*
 * Makes NotificationManager known to the scene system by name, with ScheduleFastNotification as
 * its one callable operation.
 */
#include "game/notifications/notification_manager.h"
#include "platform/scene/component_registry.h"

namespace {
const platform::ComponentRegistrar<NotificationManager> kNotificationManager("NotificationManager", [](auto& type) {
    type.Operation("ScheduleFastNotification", &NotificationManager::ScheduleFastNotification);
});
}  // namespace
