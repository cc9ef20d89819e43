/*
 * Renews the scheduled notifications once per start. A routine holds changes, registers the
 * channel, cancels the old notifications, schedules two new ones over several frames and then
 * commits. _renewing marks the span between hold and commit, so that OnDestroy can finish a
 * renewal that was cut short.
 */
#include "game/notifications/notification_manager.h"

#include <chrono>
#include <utility>

#include "platform/scene/field_visitor.h"
#include "platform/services/localization.h"
#include "platform/services/notifications.h"
#include "platform/services/services_system.h"
#include "platform/services/wall_clock.h"

using platform::ServicesSystem;

void NotificationManager::Start() { StartRoutine(LaunchSequence()); }

void NotificationManager::OnDestroy() { FinishRenewal(); }

void NotificationManager::FinishRenewal() {
    // The exchange clears the flag as it reads it, so the routine's end and OnDestroy cannot both
    // commit. Services may already be down at destruction, hence the second test.
    if (!std::exchange(_renewing, false) || !ServicesSystem::Started()) return;
    ServicesSystem::Notifications().CommitChanges();
}

platform::Routine NotificationManager::LaunchSequence() {
    co_await platform::NextFrame();
    // The hold comes before the cancel, so that the cancel and the new notifications belong to one
    // batch.
    ServicesSystem::Notifications().HoldChanges();
    _renewing = true;
    RegisterNotificationChannel();
    // Must run before the scheduling below, or it would cancel the new notifications as well.
    AbortNotifications();
    co_await platform::WaitSeconds(1.0);
    ScheduleNotifications(_hoursBeforeSecondNotification);
    co_await platform::NextFrame();
    ScheduleNotifications(_hoursBeforeNotification);
    FinishRenewal();
}

void NotificationManager::RegisterNotificationChannel() {
    platform::NotificationChannel channel;
    channel.id = kChannelId;
    channel.name = kChannelName;
    channel.description = kChannelName;
    channel.importance = platform::Importance::High;
    ServicesSystem::Notifications().RegisterNotificationChannel(channel);
}

void NotificationManager::AbortNotifications() { ServicesSystem::Notifications().CancelAllNotifications(); }

// Hours convert to seconds without loss: 2 hours become 7200 seconds.
void NotificationManager::ScheduleNotifications(int32_t hours) { Schedule(std::chrono::hours(hours)); }

void NotificationManager::ScheduleFastNotification() { Schedule(std::chrono::seconds(kFastNotificationSeconds)); }

void NotificationManager::Schedule(std::chrono::seconds delay) {
    const auto& localization = ServicesSystem::Localization();
    platform::Notification notification;
    // Right-to-left languages are fixed for display; digits stay as written.
    notification.title = localization.GetTranslation(kTitleTerm, true);
    notification.text = localization.GetTranslation(kContentTerm, true);
    notification.largeIcon = kLargeIcon;
    // The delay counts from this call, not from the start of the launch sequence.
    notification.fireTime = platform::WallClock::Now() + delay;
    ServicesSystem::Notifications().SendNotification(notification, kChannelId);
}

void NotificationManager::VisitFields(platform::FieldVisitor& v) {
    v("_hoursBeforeNotification", _hoursBeforeNotification);
    v("_hoursBeforeSecondNotification", _hoursBeforeSecondNotification);
}
