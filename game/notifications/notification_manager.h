#pragma once
// NotificationManager: at every launch, renews the two reminders. One frame
// after start it registers the channel and cancels everything scheduled
// before; 1 s later it schedules the later reminder, a frame after that the
// earlier one. The service holds these changes and writes them as one, so a
// failed write keeps the old reminders; destroyed half-way, the cancel is
// written alone. Texts are the localized terms "NOTIF_Title" and "NOTIF_Content".
// Scene fields: _hoursBeforeNotification, _hoursBeforeSecondNotification.
#include <chrono>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/routine/routine.h"

class NotificationManager : public platform::Component {
public:
    static constexpr const char* kChannelId = "notification_channel";
    static constexpr const char* kChannelName = "Quellix notifications";
    static constexpr const char* kLargeIcon = "notification_icon";
    static constexpr const char* kTitleTerm = "NOTIF_Title";
    static constexpr const char* kContentTerm = "NOTIF_Content";
    static constexpr int kFastNotificationSeconds = 10;

    // Registers the game's channel with the notification service.
    void RegisterNotificationChannel();
    // One reminder at the local time now plus `hours`.
    void ScheduleNotifications(int32_t hours);
    // One reminder 10 s from now; the scheduled ones stay.
    void ScheduleFastNotification();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    int32_t _hoursBeforeNotification = 24;
    int32_t _hoursBeforeSecondNotification = 72;

private:
    platform::Routine LaunchSequence();
    void AbortNotifications();  // scheduled and shown alike
    void Schedule(std::chrono::seconds delay);
    void FinishRenewal();

    bool _renewing = false;
};
