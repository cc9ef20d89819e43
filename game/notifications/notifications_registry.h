#pragma once
// Registers NotificationManager (scene-callable ScheduleFastNotification).
void RegisterNotifications();
