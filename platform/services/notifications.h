#pragma once
// Local notifications: channels and a schedule kept in the game's database
// (tables notification_channels, notifications), so that what a launch
// scheduled is still there at the next one.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/wall_clock.h"

namespace platform {

class Database;

enum class Importance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    Importance importance = Importance::Default;
    std::string description;
};

struct Notification {
    std::string title;
    std::string text;
    std::string largeIcon;           // image resource name
    WallClock::TimePoint fireTime;   // wall clock
};

struct ScheduledNotification {
    std::int64_t id = 0;
    std::string channel;
    Notification notification;
};

// Every change is written in one immediate transaction, so it waits for the
// save writer's commit instead of failing beside it.
class Notifications {
public:
    explicit Notifications(Database& db);  // `db` must outlive this
    ~Notifications();                      // commits changes still held

    void RegisterNotificationChannel(const NotificationChannel& channel);  // adds or replaces
    // Schedules on a registered channel; emits "notification_scheduled".
    // Returns its id, or 0 (logged) for an unknown channel or a failed write.
    std::int64_t SendNotification(const Notification& notification, std::string_view channelId);
    void CancelAllNotifications();  // scheduled and shown alike; emits "notifications_cancelled"
    std::vector<ScheduledNotification> ListScheduled() const;  // by fire time
    std::vector<NotificationChannel> Channels() const;

    // The changes from HoldChanges() to CommitChanges() show at once (here
    // and on the events stream) but reach the database together, in one
    // transaction: until then the schedule on disk is the old one, whole, and
    // it stays so when that transaction fails (logged, false).
    void HoldChanges();
    bool CommitChanges();

private:
    struct Held {
        std::vector<NotificationChannel> channels;
        bool cancelAll = false;
        std::vector<ScheduledNotification> sent;
        std::int64_t nextId = 1;
    };
    bool ChannelKnown(std::string_view id) const;
    bool Write(const std::vector<NotificationChannel>& channels, bool cancelAll,
               std::vector<ScheduledNotification>& sent);

    Database& _db;
    std::optional<Held> _held;
};

// One line per scheduled notification: channel, title, text, large icon and
// fire time (local ISO 8601), separated by tabs.
void PrintScheduled(std::ostream& out, const std::vector<ScheduledNotification>& list);

// `quellix notifications [--data-dir DIR]`: opens the game's database in
// the data directory and prints its schedule. Returns the exit status.
int RunNotificationsCommand(std::ostream& out, std::string_view dataDirOverride);

}  // namespace platform
