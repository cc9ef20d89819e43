/*
 * Registers the component under the name scenes use and binds one method to a string, so both
 * strings must match the scene data.
 */
#include "game/notifications/notifications_registry.h"

#include "game/notifications/notification_manager.h"
#include "platform/scene/component_registry.h"

void RegisterNotifications() {
    platform::ComponentRegistry::Register<NotificationManager>("NotificationManager")
        .Operation("ScheduleFastNotification", &NotificationManager::ScheduleFastNotification);
}
